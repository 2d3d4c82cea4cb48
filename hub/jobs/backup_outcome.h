#pragma once

// What the "Back up now" job hands the window.

#include <string>

#include "core/text/text_block.h"

namespace hub {

struct BackupOutcome {
    // 0 the snapshot ran (snapshot_code tells how), 1 no yes, 2 that flavour is not in that game folder.
    int code = 0;
    bool made = false;  // snapshot_code is 0
    int snapshot_code = 1;
    lw::TextBlock text;
    std::string folder;  // the new snapshot folder; empty when none was made
    bool journal_written = false;

    bool operator==(const BackupOutcome&) const = default;
};

}  // namespace hub
