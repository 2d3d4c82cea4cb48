#pragma once

// The journal lines of the jobs that copy or change the suite's saved files. The journal keeps
// plain fields; each job words its own line from its outcome here.

#include <string>
#include <string_view>

#include "core/saved/edit_outcome.h"
#include "core/saved/saved_vars_file.h"
#include "install/snapshot_outcome.h"

namespace hub {

struct JournalLine {
    std::string result;  // "ok" or a code name such as "wow-running"
    std::string text;    // one sentence

    bool operator==(const JournalLine&) const = default;
};

// The line of one "Back up now" snapshot.
JournalLine snapshot_journal_line(const lw::SnapshotOutcome& outcome);

// The line of one change of a saved file made by the safe editor; `label` names what was changed
// (a table name, for example).
JournalLine edit_journal_line(const lw::EditOutcome& outcome, const lw::SavedVarsFile& file, std::string_view label);

}  // namespace hub
