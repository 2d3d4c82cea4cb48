#pragma once

// The result of one "Back up now" snapshot of the suite's saved files, as the snapshot maker
// gives it; the "Back up now" job words it for the window and the journal.

#include <string>
#include <vector>

namespace lw {

// The codes of a snapshot; any other value counts as a failed copy.
enum SnapshotCode : int {
    snapshot_made = 0,
    snapshot_nothing_to_copy = 1,
    snapshot_no_backup_folder = 2,
    snapshot_copy_failed = 3,
};

struct SnapshotOutcome {
    int code = snapshot_nothing_to_copy;
    // One short sentence.
    std::string message;
    // The path of the "snap-" folder; may be empty.
    std::string snapshot_folder;
    int files_copied = 0;
    // The names of the saved files passed over.
    std::vector<std::string> passed_over;
};

}  // namespace lw
