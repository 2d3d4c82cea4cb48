#pragma once

// What the "Auction prices" card shows: the status text of the price passes and a few counts,
// from the prices job or from a pass without the price server.

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/text_block.h"

namespace hub {

struct PricesView {
    bool ok = true;  // every pass was ok (true without passes)
    lw::TextBlock text;
    std::int32_t houses = 0;
    // Tables downloaded in this job; the window shows the journal anew when above 0.
    std::int32_t downloaded = 0;
    bool tried = false;  // some pass asked the price server
    double newest = 0;   // the newest table time of the passes; 0 when none
    // The realms of all passes, each once, in the order met.
    std::vector<std::string> realms;

    bool operator==(const PricesView&) const = default;
};

}  // namespace hub
