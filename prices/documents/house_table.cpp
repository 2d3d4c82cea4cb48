/*
 * Builds a house's price table by scanning the item rows straight from the text and sending only
 * the rest through the JSON reader. read_house_items checks and collects the rows and reports
 * where the array ends, which parse_house_table needs to blank it before parsing. The house's
 * details go through the same record reader as the house list, and the table is put together only
 * when all checks have passed.
 */
#include "prices/documents/house_table.h"

#include <optional>

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/house_records.h"
#include "prices/documents/text_scan.h"

namespace lw {
namespace {

constexpr std::string_view not_four_numbers = "an item is not four whole numbers";

bool refuse(std::string* why, std::string_view sentence) {
    if (why != nullptr) *why = sentence;
    return false;
}

// A default table has ok false, which is what marks the refusal.
PriceHouseTable refused_table(std::string* why, std::string_view sentence) {
    refuse(why, sentence);
    return PriceHouseTable{};
}

}  // namespace

// The end position is set only on success. After a failure the items may already hold rows from
// before the bad one, so the caller must drop them.
bool read_house_items(std::string_view text, std::size_t open, std::vector<HouseItem>& items, std::size_t& end,
                      std::string* why) {
    const std::size_t n = text.size();
    std::size_t pos = open + 1;
    skip_json_blanks(text, pos);
    // The empty array is handled apart because the loop starts by demanding a row. For the same
    // reason a comma before the closing bracket is refused.
    if (pos < n && text[pos] == ']') {
        end = pos + 1;
        return true;
    }
    std::int64_t previous_id = 0;
    std::size_t rows = 0;
    for (;;) {
        std::int64_t row[4];
        if (!expect_byte(text, pos, '[')) return refuse(why, not_four_numbers);
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !expect_byte(text, pos, ',')) return refuse(why, not_four_numbers);
            if (!scan_whole_number(text, pos, row[i], false)) return refuse(why, not_four_numbers);
        }
        if (!expect_byte(text, pos, ']')) return refuse(why, not_four_numbers);
        if (!is_item_id(row[0]) || row[1] < 1 || row[1] > 10'000'000'000'000 || row[2] < 1 ||
            row[2] > 10'000'000'000'000 || row[3] < 1 || row[3] > 1'000'000'000) {
            return refuse(why, "an item is out of range");
        }
        if (row[0] <= previous_id) return refuse(why, "the items are not in id order");
        previous_id = row[0];
        // Tested before the row is stored, so one call adds at most 100,000 rows.
        if (++rows > house_table_max_items) return refuse(why, "too many items");
        items.push_back(HouseItem{row[0], row[1], row[2], row[3]});
        skip_json_blanks(text, pos);
        if (pos >= n) return refuse(why, "the item list is not closed");
        // Steps past the byte at once, so at the closing bracket the position is already the end
        // the caller wants.
        const char c = text[pos++];
        if (c == ']') {
            end = pos;
            return true;
        }
        if (c != ',') return refuse(why, "the item list is not closed");
    }
}

PriceHouseTable parse_house_table(std::string_view text, std::string_view house_key, std::string* why) {
    if (text.empty() || text.size() > house_table_max_bytes) {
        return refused_table(why, "the house table is empty or too big");
    }
    const std::optional<std::size_t> open = json_find_key(text, "items");
    if (!open) return refused_table(why, "the house table has no items");
    std::vector<HouseItem> items;
    std::size_t end = 0;
    // The reader has already written its sentence, so an empty table is returned directly;
    // refused_table would overwrite the more exact reason.
    if (!read_house_items(text, *open, items, end, why)) return PriceHouseTable{};

    const std::optional<Value> document = parse_json(blank_array_spans(text, {{*open, end}}));
    if (!document || !document->is_table()) return refused_table(why, "the house table is not JSON");
    if (!has_format(*document, 1)) return refused_table(why, "the house table has another format");
    HouseRecord record;
    if (!parse_house_record(*document, record)) return refused_table(why, "the house table's details are not valid");
    // The key inside the document must match the requested one, or another house's prices would be
    // taken for this house's.
    if (record.id != house_key) return refused_table(why, "the server sent another house");

    PriceHouseTable table;
    table.id = std::move(record.id);
    table.faction = std::move(record.faction);
    table.realms = std::move(record.realms);
    table.rulesets = std::move(record.rulesets);
    table.updated = record.updated;
    table.items = std::move(items);
    table.ok = true;
    return table;
}

}  // namespace lw
