#pragma once

// Putting one table of a saved file back from a backup copy: the request the window builds, the
// outcome the job hands back, the page's choices, and the texts of every refusal and of every
// outcome of the safe editor (the note shows the editor's texts too).

#include <string>
#include <vector>

#include "core/saved/edit_outcome.h"
#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"

namespace hub {

struct RestoreRequest {
    std::string backup;      // the backup folder's name, such as "snap-2024-01-31_12-00-00"; never a path
    lw::SavedVarsFile file;  // the saved file in the game, with its live flavour folder
    std::string table;       // the top-level table to put back

    bool operator==(const RestoreRequest&) const = default;
};

// Refusal codes of the job, before the editor runs.
enum RestoreRefusal : int {
    restore_needs_yes = 1,
    restore_no_backups_folder = 2,
    restore_copy_missing = 3,
    restore_not_our_file = 4,
    restore_not_our_table = 5,
};

struct RestoreOutcome {
    // 0 the editor ran (editor_code tells how), 1 to 5 a refusal.
    int code = 0;
    int editor_code = 1;
    bool done = false;  // editor_code is 0
    lw::TextBlock text;
    // The editor's "sv-" folder holding the file as it was just before; empty when none was made.
    std::string backup_path;

    bool operator==(const RestoreOutcome&) const = default;
};

struct RestoreChoices {
    bool can_put_back = false;
    lw::TextBlock text;
    // The copy's tables that can be put back, in the copy's order.
    std::vector<std::string> tables;

    bool operator==(const RestoreChoices&) const = default;
};

// The refusal's headline, then "Nothing was changed.".
lw::TextBlock restore_refusal_text(int code);
RestoreOutcome restore_refusal_outcome(int code);

// What the safe editor's outcome means for the user, with the closing line that says whether the
// saved file is exactly as it was.
lw::TextBlock edit_outcome_text(const lw::EditOutcome& outcome);

}  // namespace hub
