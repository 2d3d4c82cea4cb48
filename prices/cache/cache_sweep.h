#pragma once

// Keeping the price-v2 cache small and young: files whose newest data is more than 30 days old
// are removed, files that only hold some old rows are trimmed and rewritten, and at most 2,000
// item histories are kept (the ones fetched longest ago go first).

#include <cstddef>
#include <string_view>

#include "prices/client/price_client.h"

namespace lw {

inline constexpr std::size_t cache_max_histories = 2000;

// Reads one file, applies its document's 30-day rule with `now` and writes it back in canonical
// form with the new times (its tag and fetch time stay). False when the file does not read, its
// document is refused or too old, or the write fails. No sweep follows.
bool refresh_cache_file(const V2PriceClient& client, std::string_view name, double now);

// Removes, trims and limits the files of the cache folder; names that are not cache names are
// left alone. Reads at most 401 bytes of each file unless it must be trimmed. Reports nothing.
void sweep_price_cache(const V2PriceClient& client, double now);

}  // namespace lw
