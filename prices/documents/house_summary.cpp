/*
 * Reads a house summary in two passes over the same text. First the item rows and the daily lines
 * are scanned in place, each row going to a function object that checks it and stores it in the
 * summary. Then both arrays are blanked and the small rest goes through the JSON reader for the
 * house's details. The items must be read first and in rising id order, because the daily lines
 * are merged into them and find_summary_row searches them by halves.
 */
#include "prices/documents/house_summary.h"

#include <algorithm>

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/house_list.h"
#include "prices/documents/row_list.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::int64_t price_max = 10'000'000'000'000;
constexpr std::int64_t units_max = 1'000'000'000'000;
constexpr std::int64_t count_max = 1'000'000'000;
// In hundredths of a percent, so the limit is a change of 10,000,000 percent either way.
constexpr std::int64_t change_max = 1'000'000'000;

// Column 0 is checked by the row's order, 7 to 9 may be negative.
constexpr std::array<std::int64_t, 16> column_max = {
    0,          price_max,  price_max, price_max, price_max, units_max, count_max, change_max,
    change_max, change_max, price_max, price_max, price_max, price_max, count_max, units_max};

std::optional<V2HouseSummary> refuse(std::string* message, std::string_view sentence) {
    if (message != nullptr) *message = sentence;
    return std::nullopt;
}

std::optional<V2HouseSummary> refuse_rows(std::string* message, std::string_view prefix, std::string_view sentence) {
    if (message != nullptr) {
        *message = prefix;
        *message += sentence;
    }
    return std::nullopt;
}

// A row of sixteen numbers: the item id above the previous row's, each figure within its range.
struct AppendSummaryItem {
    // Refers to the summary's own vector, so the rows stay there after this temporary object is
    // gone.
    std::vector<V2SummaryItem>& items;
    std::int64_t previous_id = 0;

    bool operator()(const std::int64_t* numbers, int) {
        // Equal ids fail too: 5 after 5 is refused. The merge of the daily lines and the binary
        // search both rest on this strict order.
        if (!is_item_id(numbers[0]) || numbers[0] <= previous_id) return false;
        for (std::size_t c = 1; c < 16; ++c) {
            // A -500 passes in column 7 as a fall of 5 percent, while a -1 in column 5 is refused.
            if (numbers[c] > column_max[c] || (c >= 7 && c <= 9 ? numbers[c] < -change_max : numbers[c] < 0)) {
                return false;
            }
        }
        // Nothing is stored before the whole row has passed, so a refused row leaves no
        // half-filled item.
        previous_id = numbers[0];
        V2SummaryItem& item = items.emplace_back();
        std::copy(numbers, numbers + 16, item.columns.begin());
        return true;
    }
};

// A daily line: an item id above the previous line's, then prices. A line for an item the
// summary does not list is accepted and dropped.
struct AttachSparkRow {
    std::vector<V2SummaryItem>& items;
    std::size_t cursor = 0;
    std::int64_t previous_id = 0;

    bool operator()(const std::int64_t* numbers, int count) {
        const std::int64_t id = numbers[0];
        if (!is_item_id(id) || id <= previous_id) return false;
        for (int i = 1; i < count; ++i) {
            if (numbers[i] > price_max) return false;
        }
        previous_id = id;
        while (cursor < items.size() && items[cursor].columns[0] < id)
            ++cursor;
        if (cursor == items.size() || items[cursor].columns[0] != id) return true;
        // Leaves out the id in front: 7, 120, 130 stores 120 and 130. A line with the id alone
        // stores no prices.
        items[cursor].spark.assign(numbers + 1, numbers + count);
        return true;
    }
};

}  // namespace

std::optional<V2HouseSummary> parse_house_summary(std::string_view text, std::string_view expected_house,
                                                  std::string* message) {
    if (text.empty() || text.size() > house_summary_max_bytes) {
        return refuse(message, "the house summary is empty or too big");
    }
    const std::optional<std::size_t> items_open = json_find_key(text, "items");
    if (!items_open) return refuse(message, "the house summary has no items");

    // The 34 bytes used below are sixteen digits, fifteen commas, two brackets and the comma
    // before the next row. The added 1 covers a last row without that comma: 3,400 bytes of text
    // reserve 101 rows.
    V2HouseSummary summary;
    // A row takes at least 34 bytes of text, which bounds the rows before any is read. Reserving
    // the bound costs address space only (untouched pages stay unmapped), and saves the copies
    // and the doubled peak of a growing vector.
    summary.items.reserve(std::min(house_summary_max_items, text.size() / 34 + 1));
    std::vector<TextSpan> spans(1);
    std::string_view refusal;
    // The mask has bits 7, 8 and 9 set, the same columns that AppendSummaryItem lets go below
    // zero.
    const RowListShape item_shape{16, 16, house_summary_max_items, 0b1110000000};
    if (!read_row_list(text, *items_open, item_shape, AppendSummaryItem{summary.items}, spans[0], refusal)) {
        return refuse_rows(message, "the house summary's items: ", refusal);
    }
    // After the items, so that every daily line meets the complete item list.
    if (const std::optional<std::size_t> spark_open = json_find_key(text, "spark")) {
        const RowListShape spark_shape{1, spark_max_numbers, house_summary_max_items, 0};
        TextSpan& span = spans.emplace_back();
        if (!read_row_list(text, *spark_open, spark_shape, AttachSparkRow{summary.items}, span, refusal)) {
            return refuse_rows(message, "the house summary's daily lines: ", refusal);
        }
    }

    // With the arrays blanked, the JSON reader builds no values for up to 100,000 rows.
    const std::optional<Value> document = parse_json(blank_array_spans(text, std::move(spans)));
    if (!document || !document->is_table()) return refuse(message, "the house summary is not JSON");
    if (!is_format_2(*document)) return refuse(message, "the house summary has another format");
    summary.house_id = string_field(*document, "id");
    summary.faction = string_field(*document, "faction");
    summary.name = string_field(*document, "name");
    summary.region = read_region_field(*document);
    if (!is_ruleset_key(summary.house_id) || !is_faction_word(summary.faction) ||
        !is_printable_text(summary.name, house_name_max_bytes)) {
        return refuse(message, "the house summary's details are not valid");
    }
    if (summary.house_id != expected_house) return refuse(message, "the server sent another house");
    if (!whole_number_in_range(value_at(*document, "updated"), 1, 1e11, summary.updated)) {
        return refuse(message, "the house summary does not say when it was made");
    }
    // Unlike the update time, which is required, a missing or bad refresh time becomes 0 and the
    // summary is kept.
    if (!whole_number_in_range(value_at(*document, "nextRefresh"), 0, 1e11, summary.nextRefresh)) {
        summary.nextRefresh = 0;
    }
    double window = 30;
    // A missing window or one out of range, such as 45, counts as 30 days.
    if (!whole_number_in_range(value_at(*document, "windowDays"), 1, 30, window)) window = 30;
    summary.windowDays = static_cast<std::int32_t>(window);
    return summary;
}

// The search stops at the first id not below the wanted one, so the id must still be compared:
// with 3, 7 and 9, a search for 8 stops at 9 and gives null. The pointer leads into the summary's
// vector and holds only while that vector is unchanged.
const V2SummaryItem* find_summary_row(const V2HouseSummary& summary, std::int64_t item_id) {
    const auto it = std::lower_bound(summary.items.begin(), summary.items.end(), item_id,
                                     [](const V2SummaryItem& item, std::int64_t id) { return item.columns[0] < id; });
    return it != summary.items.end() && it->columns[0] == item_id ? &*it : nullptr;
}

}  // namespace lw
