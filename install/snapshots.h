#pragma once

// "Back up now": a copy of every saved file of the suite in one flavour folder, in a new "snap-"
// folder of the backups folder named by the clock's stamp. Each copy is read back and compared,
// and a snapshot that cannot be finished is removed whole, so a "snap-" folder holds every file
// that could be read or does not exist. The newest `keep` snapshot folders are kept over all
// flavours and game folders; the editor's "sv-" folders and install backups are never touched.
// Only the game's files are read, so this is allowed while the game runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"
#include "install/snapshot_outcome.h"

namespace lw {

inline constexpr int snapshots_kept = 10;

// A "snap-" folder name taken apart.
struct SnapshotName {
    std::string stamp;  // "dddd-dd-dd_dd-dd-dd"
    int counter = 1;    // 1 when the name carries none

    bool operator==(const SnapshotName&) const = default;
};

// "snap-" + stamp, then nothing or "_" and digits; nothing for any other name.
std::optional<SnapshotName> parse_snapshot_name(std::string_view name);

struct Snapshotter {
    lw::IFileSystem* fs = nullptr;  // not owned
    lw::IClock* clock = nullptr;    // not owned
    std::string backups_folder;     // empty: no snapshot can be made
    int keep = snapshots_kept;      // snapshot folders left after a new one, the new one included

    // Codes: 0 made, 1 nothing to copy, 2 no backups folder, 3 a copy failed or the name is taken.
    lw::SnapshotOutcome make_snapshot(const lw::WowFlavor& flavour);
    // The "snap-" folders of the backups folder, oldest first (stamp, counter, name).
    std::vector<std::string> list_snapshots();
};

// The window's text for a snapshot outcome.
TextBlock backup_outcome_text(const lw::SnapshotOutcome& outcome);

}  // namespace lw
