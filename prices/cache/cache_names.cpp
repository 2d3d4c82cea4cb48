/*
 * Converts between cache file names and their parts. Parsing takes off the region and the ".v2"
 * ending, then tries the middle as a fixed word, a summary and a history, in that order. The four
 * writers only join their arguments and check nothing, so a name built from a bad region or key is
 * refused when it is parsed again.
 */
#include "prices/cache/cache_names.h"

#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {

std::optional<CacheName> parse_cache_name(std::string_view name) {
    // The length tests come before name[2] and before the size() - 6 below, which would otherwise
    // read past the end or wrap round.
    if (name.size() < 3 || !name.ends_with(".v2") || name.size() < 6 || name[2] != '-' ||
        !is_known_region(name.substr(0, 2))) {
        return std::nullopt;
    }
    CacheName out;
    out.region = std::string(name.substr(0, 2));
    // Drops three bytes at each end: "eu-houses.v2" has 12 bytes, which leaves the 6 of "houses".
    const std::string_view middle = name.substr(3, name.size() - 6);
    if (middle == "houses") {
        out.kind = CacheKind::house_list;
        return out;
    }
    if (middle == "catalog") {
        out.kind = CacheKind::catalog;
        return out;
    }
    if (middle.size() == 6 || middle.size() == 7) return std::nullopt;
    constexpr std::string_view summary_end = "-summary";
    if (middle.size() >= 8 && middle.ends_with(summary_end)) {
        const std::string_view key = middle.substr(0, middle.size() - summary_end.size());
        if (!is_ruleset_key(key)) return std::nullopt;
        out.kind = CacheKind::house_summary;
        out.house_key = std::string(key);
        return out;
    }
    constexpr std::string_view history_mark = "-history-";
    const std::size_t mark = middle.size() >= 9 ? middle.find(history_mark) : std::string_view::npos;
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view key = middle.substr(0, mark);
    const std::string_view digits = middle.substr(mark + history_mark.size());
    // Eight digits at most keep the item below 100,000,000, so the sum below cannot overflow.
    // "007" gives 7, which history_cache_name writes back as "7", a different file name.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::int64_t item = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        item = item * 10 + (c - '0');
    }
    if (!is_item_id(item) || !is_ruleset_key(key)) return std::nullopt;
    out.kind = CacheKind::item_history;
    out.house_key = std::string(key);
    out.item = item;
    return out;
}

std::string catalog_cache_name(std::string_view region) { return std::string(region) + "-catalog.v2"; }

std::string houses_cache_name(std::string_view region) { return std::string(region) + "-houses.v2"; }

std::string summary_cache_name(std::string_view region, std::string_view house_key) {
    return std::string(region) + "-" + std::string(house_key) + "-summary.v2";
}

std::string history_cache_name(std::string_view region, std::string_view house_key, std::int64_t item) {
    return std::string(region) + "-" + std::string(house_key) + "-history-" + std::to_string(item) + ".v2";
}

}  // namespace lw
