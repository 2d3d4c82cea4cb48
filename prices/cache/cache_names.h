#pragma once

// The names of the files in the price-v2 cache folder. Every operation of the cache parses the
// name it is given first and does nothing with a name it refuses, so only these four forms are
// ever read, written or removed there (temporary siblings, which end otherwise, never are).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

enum class CacheKind { house_list, catalog, house_summary, item_history };

struct CacheName {
    CacheKind kind = CacheKind::catalog;
    std::string region;
    std::string house_key;  // summaries and histories
    std::int64_t item = 0;  // histories
};

inline constexpr std::string_view price_cache_folder_name = "price-v2";

// region + "-houses.v2", region + "-catalog.v2", region + "-" + house key + "-summary.v2",
// region + "-" + house key + "-history-" + item + ".v2" (the item in decimal, 1 to 8 digits,
// leading zeros accepted on reading).
std::optional<CacheName> parse_cache_name(std::string_view name);

std::string catalog_cache_name(std::string_view region);
std::string houses_cache_name(std::string_view region);
std::string summary_cache_name(std::string_view region, std::string_view house_key);
std::string history_cache_name(std::string_view region, std::string_view house_key, std::int64_t item);

}  // namespace lw
