#pragma once

// The text of an outcome or view as the core hands it to the window: one short headline and the
// further sentences shown under it.
//
// Plain text only. Folder, character, zone and item names read from the game's files end up in
// these sentences, so a name may hold '<' or '&'; the window escapes the text before it adds
// markup of its own.

#include <string>
#include <vector>

namespace lw {

struct TextBlock {
    std::string headline;
    std::vector<std::string> lines;

    bool operator==(const TextBlock&) const = default;
};

}  // namespace lw
