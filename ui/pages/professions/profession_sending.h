#pragma once

// A profession plan table checked and written into the plans add-on of one game install.

#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace hubui::prof {

struct ProfessionSendResult {
    bool sent = false;
    std::vector<std::string> reasons;  // why nothing was sent, in order
    // Where a plan file that could not be read was copied before it was started again; empty when
    // nothing was copied.
    std::string kept_copy;
};

// A table the plan check refuses is never written. The write is refused at once, and says so,
// while another thread writes the same game's plans add-on. `game` is 0 for Classic Era, 1 for
// WoW Forever; `data_folder` is the Hub's, where a plan file that cannot be read is copied first.
ProfessionSendResult send_profession_plan(lw::IFileSystem& fs, const lw::WowInstall& install, int game,
                                          const lw::Value& table, lw::IClock& clock, const std::string& data_folder);

}  // namespace hubui::prof
