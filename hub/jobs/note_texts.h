#pragma once

// Leaving the Getting started answers as a note in the suite's saved data: the outcome the job
// hands back and its texts. What the note holds and the write itself belong to the first-run
// answers; this only tells the user how it went.

#include <string>

#include "core/text/text_block.h"
#include "hub/help/getting_started.h"

namespace hub {

struct NoteOutcome {
    // 0 the note step ran (note_code tells how), 1 no yes, 2 the account's suite data was not
    // found in WoW Forever, 3 no Documents folder for the backup.
    int code = 0;
    int note_code = 3;
    bool done = false;  // note_code is 0
    lw::TextBlock text;
    // The editor's "sv-" folder holding the file as it was just before; empty when none was made.
    std::string backup_path;

    bool operator==(const NoteOutcome&) const = default;
};

// The job's own refusals: that code and headline, and "Nothing was changed.".
NoteOutcome note_failure_outcome(int code, std::string headline);

lw::TextBlock note_outcome_text(const FirstRunOutcome& result);

// "ok", "not-available", ... "write-failed" for codes 0 to 7; "unknown" for any other.
std::string note_code_name(int code);

}  // namespace hub
