/*
 * Reads the item array straight from the text and leaves only the rest of the document to the JSON
 * reader, so no value tree is built for the rows. parse_catalog scans and checks row by row, then
 * blanks the array out and parses what is left for the format, region and time. The strict id
 * order it enforces is what find_catalog_item's binary search depends on.
 */
#include "prices/documents/catalog.h"

#include <algorithm>

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/text_scan.h"

namespace lw {
namespace {

constexpr std::string_view row_shape = "a catalog item is not [id, name, category, subclass, quality, vendor price]";

// Callers that do not want the reason pass null.
std::optional<V2Catalog> refuse(std::string* message, std::string_view sentence) {
    if (message != nullptr) *message = sentence;
    return std::nullopt;
}

// The fields are read left to right and the chain stops at the first misfit, leaving `item` half
// filled; the caller then refuses the whole catalog.
bool read_row(std::string_view text, std::size_t& pos, V2CatalogItem& item) {
    std::int64_t quality = 0;
    const bool read =
        expect_byte(text, pos, '[') && scan_whole_number(text, pos, item.id, false) && expect_byte(text, pos, ',') &&
        scan_json_string(text, pos, item.name, catalog_name_max_bytes) && expect_byte(text, pos, ',') &&
        scan_json_string(text, pos, item.category, catalog_word_max_bytes) && expect_byte(text, pos, ',') &&
        scan_json_string(text, pos, item.subclass, catalog_word_max_bytes) && expect_byte(text, pos, ',') &&
        scan_whole_number(text, pos, quality, false) && expect_byte(text, pos, ',') &&
        scan_whole_number(text, pos, item.vendor_price, false) && expect_byte(text, pos, ']');
    if (!read) return false;
    // Bounded here so the narrowing keeps the value; the range check below refuses anything above 5.
    item.quality = static_cast<std::int32_t>(std::min<std::int64_t>(quality, 6));
    return true;
}

bool in_range(const V2CatalogItem& item) {
    return is_item_id(item.id) && item.quality <= 5 && item.vendor_price <= 10'000'000'000'000 &&
           is_printable_text(item.name, catalog_name_max_bytes) &&
           is_printable_text(item.category, catalog_word_max_bytes) &&
           is_printable_text(item.subclass, catalog_word_max_bytes);
}

}  // namespace

std::optional<V2Catalog> parse_catalog(std::string_view text, std::string* message) {
    if (text.empty() || text.size() > catalog_max_bytes) return refuse(message, "the item catalog is empty or too big");
    const std::optional<std::size_t> open = json_find_key(text, "items");
    if (!open) return refuse(message, "the item catalog has no items");

    V2Catalog catalog;
    const std::size_t n = text.size();
    // `pos` ends one past the closing bracket, so {*open, pos} later spans the whole array.
    std::size_t pos = *open + 1;
    skip_json_blanks(text, pos);
    // An empty array is accepted; without this branch read_row would refuse it for lacking a row.
    if (pos < n && text[pos] == ']') {
        ++pos;
    } else {
        std::int64_t previous_id = 0;
        for (;;) {
            V2CatalogItem item;
            if (!read_row(text, pos, item)) return refuse(message, row_shape);
            if (!in_range(item)) return refuse(message, "a catalog item is out of range");
            // Equal ids are refused as well: 5 after 5 fails just like 4 after 5.
            if (item.id <= previous_id) return refuse(message, "the catalog is not in item order");
            previous_id = item.id;
            catalog.items.push_back(std::move(item));
            if (catalog.items.size() > catalog_max_items) return refuse(message, "the catalog has too many items");
            skip_json_blanks(text, pos);
            if (pos >= n) return refuse(message, "the catalog's item list is not closed");
            const char c = text[pos++];
            if (c == ']') break;
            if (c != ',') return refuse(message, "the catalog's item list is not closed");
        }
    }

    // This comes after the rows, so a bad row is reported before a wrong format. The text around
    // the array must still be valid JSON.
    const std::optional<Value> document = parse_json(blank_array_spans(text, {{*open, pos}}));
    if (!document || !document->is_table()) return refuse(message, "the item catalog is not JSON");
    if (!is_format_2(*document)) return refuse(message, "the item catalog has another format");
    catalog.region = read_region_field(*document);
    if (!whole_number_in_range(value_at(*document, "updated"), 1, 1e11, catalog.updated)) {
        return refuse(message, "the item catalog does not say when it was made");
    }
    return catalog;
}

const V2CatalogItem* find_catalog_item(const V2Catalog& catalog, std::int64_t item_id) {
    // Gives the first id not below the one sought, so equality is tested next: with ids 3 and 7,
    // looking for 5 lands on 7 and returns null. The pointer is into `items` and ends when that
    // vector changes.
    const auto it = std::lower_bound(catalog.items.begin(), catalog.items.end(), item_id,
                                     [](const V2CatalogItem& item, std::int64_t id) { return item.id < id; });
    return it != catalog.items.end() && it->id == item_id ? &*it : nullptr;
}

// The view returned points into the constant list, not into the argument, and so may outlive it.
std::string_view category_group(std::string_view category) {
    for (const std::string_view group : category_groups) {
        if (group == category) return group;
    }
    return category_groups.back();
}

}  // namespace lw
