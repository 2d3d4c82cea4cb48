/*
 * Reads one item's price history in a house: hourly rows, daily rows and price depth, then the
 * details around them. Each of the three lists may be absent; one that is present is scanned in
 * place by a function object that checks and appends its rows, and its span is noted. Once all
 * lists are read, the noted spans are blanked and the JSON reader takes the rest. The house and
 * item in the document must then match the ones asked for.
 */
#include "prices/documents/item_history.h"

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/row_list.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::int64_t time_max = 100'000'000'000;
constexpr std::int64_t price_max = 10'000'000'000'000;
constexpr std::int64_t units_max = 1'000'000'000'000;
constexpr std::int64_t count_max = 1'000'000'000;

std::optional<V2ItemHistory> refuse(std::string* message, std::string_view sentence) {
    if (message != nullptr) *message = sentence;
    return std::nullopt;
}

// Both ends count as inside, so figures of 0 are accepted in the rows.
bool within(std::int64_t n, std::int64_t max) { return n >= 0 && n <= max; }

// Times must rise strictly, so two rows for the same time refuse the list. The object keeps the
// last accepted time between calls and therefore serves one list only.
struct AppendHourRow {
    std::vector<V2HourRow>& rows;
    std::int64_t previous = 0;

    bool operator()(const std::int64_t* x, int) {
        if (x[0] < 1 || x[0] > time_max || x[0] <= previous) return false;
        if (!within(x[1], price_max) || !within(x[2], price_max) || !within(x[3], units_max) ||
            !within(x[4], count_max) || !within(x[5], units_max)) {
            return false;
        }
        previous = x[0];
        // The time is at most 10^11, far below 2^53, so the double holds it exactly.
        rows.push_back(V2HourRow{static_cast<double>(x[0]), x[1], x[2], x[3], x[4], x[5]});
        return true;
    }
};

struct AppendDayRow {
    std::vector<V2DayRow>& rows;
    std::int64_t previous = 0;

    bool operator()(const std::int64_t* x, int) {
        if (x[0] < 1 || x[0] > time_max || x[0] <= previous) return false;
        // Columns 1 to 5 share the price limit; 6 and 7 are held to the smaller limit for units.
        for (int i = 1; i <= 5; ++i) {
            if (!within(x[i], price_max)) return false;
        }
        if (!within(x[6], units_max) || !within(x[7], units_max)) return false;
        previous = x[0];
        rows.push_back(V2DayRow{static_cast<double>(x[0]), x[1], x[2], x[3], x[4], x[5], x[6], x[7]});
        return true;
    }
};

struct AppendDepthRow {
    std::vector<V2DepthRow>& rows;
    // The first row may have the price 0.
    std::int64_t previous = -1;

    // Rows are ordered by price here, not by time. Starting from -1, a first price of 0 passes,
    // but a second 0 is refused, as is 100 after 100.
    bool operator()(const std::int64_t* x, int) {
        if (!within(x[0], price_max) || x[0] <= previous || !within(x[1], units_max) || !within(x[2], units_max)) {
            return false;
        }
        previous = x[0];
        rows.push_back(V2DepthRow{x[0], x[1], x[2]});
        return true;
    }
};

// Reads the list named `key` when the document has one; an absent list gives no rows.
template <typename Accept>
bool read_optional_list(std::string_view text, std::string_view key, const RowListShape& shape, Accept&& accept,
                        std::vector<TextSpan>& spans, std::string_view prefix, std::string* message) {
    const std::optional<std::size_t> open = json_find_key(text, key);
    if (!open) return true;
    std::string_view refusal;
    // This reference is used only until the call returns, since adding the next list's span may
    // move the vector's elements.
    TextSpan& span = spans.emplace_back();
    if (read_row_list(text, *open, shape, std::forward<Accept>(accept), span, refusal)) return true;
    if (message != nullptr) {
        *message = prefix;
        *message += refusal;
    }
    // The message is already written with the list's prefix, so the caller returns none without
    // another sentence.
    return false;
}

}  // namespace

std::optional<V2ItemHistory> parse_item_history(std::string_view text, std::string_view expected_house,
                                                std::int64_t expected_item, std::string* message) {
    if (text.empty() || text.size() > item_history_max_bytes) {
        return refuse(message, "the item history is empty or too big");
    }
    V2ItemHistory history;
    std::vector<TextSpan> spans;
    // The lists are tried in this fixed order, wherever they stand in the text, and the first
    // failure stops the rest, so the message names that list.
    if (!read_optional_list(text, "hourly", RowListShape{6, 6, item_history_max_hours, 0},
                            AppendHourRow{history.hourly}, spans, "the item history's hours: ", message) ||
        !read_optional_list(text, "daily", RowListShape{8, 8, item_history_max_days, 0}, AppendDayRow{history.daily},
                            spans, "the item history's days: ", message) ||
        !read_optional_list(text, "depth", RowListShape{3, 3, item_history_max_depth, 0}, AppendDepthRow{history.depth},
                            spans, "the item history's depth: ", message)) {
        return std::nullopt;
    }

    const std::optional<Value> document = parse_json(blank_array_spans(text, std::move(spans)));
    if (!document || !document->is_table()) return refuse(message, "the item history is not JSON");
    if (!is_format_2(*document)) return refuse(message, "the item history has another format");
    history.house_id = string_field(*document, "id");
    history.region = read_region_field(*document);
    // A malformed key gets the same answer as a wrong one.
    if (!is_ruleset_key(history.house_id) || history.house_id != expected_house) {
        return refuse(message, "the server sent another house");
    }
    double item = 0;
    // The range test comes before the cast, so the comparison is between exact whole numbers.
    if (!whole_number_in_range(value_at(*document, "itemId"), 1, 10'000'000, item) ||
        static_cast<std::int64_t>(item) != expected_item) {
        return refuse(message, "the server sent another item");
    }
    history.item_id = expected_item;
    if (!whole_number_in_range(value_at(*document, "updated"), 1, 1e11, history.updated)) {
        return refuse(message, "the item history does not say when it was made");
    }
    // A missing or bad window falls back to 30 days and keeps the history, whereas a bad update
    // time above refuses it.
    double window = 30;
    if (!whole_number_in_range(value_at(*document, "windowDays"), 1, 30, window)) window = 30;
    history.windowDays = static_cast<std::int32_t>(window);
    return history;
}

}  // namespace lw
