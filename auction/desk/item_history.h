#pragma once

// The price history of one item in one auction house, for the item terminal's chart and figures.

#include <cstdint>
#include <optional>
#include <string>

#include "prices/documents/item_history.h"

namespace hub {

struct ItemHistory {
    std::int64_t item_id = 0;
    std::string house_id;
    // From the server or the cache; none when there is neither.
    std::optional<lw::V2ItemHistory> history;
    // The price client's sentence, or "No price history for this item yet."; may be empty.
    std::string message;
};

inline constexpr const char* no_history_yet = "No price history for this item yet.";

}  // namespace hub
