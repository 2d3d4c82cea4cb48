#pragma once

// What the Hub knows about the release zip the user chose, and where it could be installed.

#include <cstdint>
#include <string>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"
#include "install/release/release_list.h"

namespace hub {

// The outcome of the signed release-list check: 0 signed, listed and unchanged; 1 cannot be
// confirmed; 2 refused.
using ReleaseCheck = lw::ReleaseCheck;

// One place a chosen zip can be installed: one served flavour of one game folder.
struct InstallTarget {
    std::string game_folder;  // '/' separators
    lw::Flavor flavor = lw::Flavor::classic_era;
    std::string flavor_name;
    std::string state_text;  // the headline of the flavour's install state
    std::string action_label;

    bool operator==(const InstallTarget&) const = default;
};

struct ZipState {
    // Only a zip that passed every check can be installed.
    bool ready = false;
    lw::TextBlock text;
    std::string zip_path;
    std::string version;
    std::vector<InstallTarget> targets;
    ReleaseCheck release;
    // The sentence about the release check shown under the zip: the check's own for a signed zip,
    // a "Developer build: " warning for one that cannot be confirmed; empty unless ready.
    std::string release_line;

    bool operator==(const ZipState&) const = default;
};

}  // namespace hub
