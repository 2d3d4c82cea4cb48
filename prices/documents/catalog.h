#pragma once

// The item catalogue of a region (version 2 "/catalog"): every item that has prices, with its
// name, category, subclass, quality and vendor price. Up to 200,000 rows, read in place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct V2CatalogItem {
    std::int64_t id = 0;            // 1 to 10,000,000
    std::string name;               // at most 200 bytes, no control bytes
    std::string category;           // at most 64 bytes; a category group or any other text
    std::string subclass;           // at most 64 bytes
    std::int32_t quality = 0;       // 0 to 5
    std::int64_t vendor_price = 0;  // copper, 0 to 10^13
};

struct V2Catalog {
    std::string region;                // a known region, else empty
    double updated = 0;                // whole, 1 to 10^11
    std::vector<V2CatalogItem> items;  // strictly ascending by id, at most 200,000
};

inline constexpr std::size_t catalog_max_bytes = 33'554'432;
inline constexpr std::size_t catalog_max_items = 200'000;
inline constexpr std::size_t catalog_name_max_bytes = 200;
inline constexpr std::size_t catalog_word_max_bytes = 64;

std::optional<V2Catalog> parse_catalog(std::string_view text, std::string* message);

// Binary search on the ids the reader keeps in order.
const V2CatalogItem* find_catalog_item(const V2Catalog& catalog, std::int64_t item_id);

// The nine category groups in their fixed order; callers count and order items by the index.
inline constexpr std::array<std::string_view, 9> category_groups = {"Herbs",    "Ore & Bars",  "Consumables",
                                                                    "Enchants", "Trade Goods", "Equipment (BoE)",
                                                                    "Recipes",  "Containers",  "Other"};
// The group equal to the text byte for byte, else "Other".
std::string_view category_group(std::string_view category);

}  // namespace lw
