/*
 * Writes each price document as one compact JSON text by appending to a single string. The
 * catalogue and the house list share write_v2_head, while the summary and the history write their
 * own heads because other members stand between the common ones. Texts go through
 * append_json_quote and numbers through the integer and whole-number helpers. Member order, column
 * order and the absence of blanks are all part of the format: changing one changes the bytes of
 * every document of that kind.
 */
#include "prices/cache/canonical_bodies.h"

#include <array>
#include <cstdint>

#include "core/text/number_text.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_credit.h"

namespace lw {
namespace {

constexpr std::string_view source_word = "blizzard";

// The key is copied without escaping, so it must be plain text such as the literals used here.
void append_member(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// "source", "credit" and "disclaimer", each followed by a comma.
void append_credit_members(std::string& out) {
    append_member(out, "source");
    append_json_quote(out, source_word);
    out += ',';
    append_member(out, "credit");
    append_json_quote(out, price_credit_sentence);
    out += ',';
    append_member(out, "disclaimer");
    append_json_quote(out, price_disclaimer_sentence);
    out += ',';
}

// A row's time is written as the whole number it holds, cut toward zero.
std::int64_t row_time(double time) { return static_cast<std::int64_t>(time); }

}  // namespace

// Appends to the caller's string, so long documents are built without a temporary string for each
// text. Bytes from 0x80 up pass through unchanged and are not checked, so the output is valid
// UTF-8 only if the input is.
void append_json_quote(std::string& out, std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : bytes) {
        // The unsigned copy matters for the range test below: where char is signed, a byte such as
        // 0xC3 would be negative, count as below 0x20 and be escaped.
        const unsigned char b = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                // This continue moves on to the next byte of the loop; a break would only leave
                // the switch, and the raw tab would be appended after its escape.
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            default:
                break;
        }
        if (b < 0x20 || b == 0x7F) {
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string json_quote(std::string_view bytes) {
    std::string out;
    append_json_quote(out, bytes);
    return out;
}

// The result is an unfinished object that ends in a comma, so the caller must append at least one
// more member before closing it.
std::string write_v2_head(std::string_view region, double updated, double nextRefresh) {
    std::string out = "{\"format\":2,";
    append_member(out, "region");
    append_json_quote(out, region);
    out += ',';
    append_member(out, "updated");
    append_whole_number(out, updated);
    out += ',';
    // A refresh time of 0 or below means there is none, and the member is left out instead of
    // being written as 0.
    if (nextRefresh > 0) {
        append_member(out, "nextRefresh");
        append_whole_number(out, nextRefresh);
        out += ',';
    }
    append_credit_members(out);
    return out;
}

std::string catalog_body(const V2Catalog& catalog) {
    // The 0 leaves "nextRefresh" out, as a catalogue is written without one.
    std::string out = write_v2_head(catalog.region, catalog.updated, 0);
    // The 64 bytes for each item are only an estimate that saves repeated growth; longer names
    // still fit, because the string grows when needed.
    out.reserve(out.size() + 64 * catalog.items.size() + 16);
    append_member(out, "items");
    out += '[';
    bool first = true;
    for (const V2CatalogItem& item : catalog.items) {
        if (!first) out += ',';
        first = false;
        // Items are arrays without member names, so a value is known by its position alone: id,
        // name, category, subclass, quality, vendor price.
        out += '[';
        append_integer(out, item.id);
        out += ',';
        append_json_quote(out, item.name);
        out += ',';
        append_json_quote(out, item.category);
        out += ',';
        append_json_quote(out, item.subclass);
        out += ',';
        append_integer(out, item.quality);
        out += ',';
        append_integer(out, item.vendor_price);
        out += ']';
    }
    out += "]}";
    return out;
}

// Houses are written as objects with named members, in the order in which the list holds them. An
// empty list gives "houses":[] and stays valid JSON.
std::string house_list_body(const V2HouseList& list) {
    std::string out = write_v2_head(list.region, list.updated, list.nextRefresh);
    append_member(out, "houses");
    out += '[';
    bool first = true;
    for (const V2House& house : list.houses) {
        if (!first) out += ',';
        first = false;
        out += '{';
        append_member(out, "id");
        append_json_quote(out, house.id);
        out += ',';
        append_member(out, "houseId");
        append_integer(out, house.houseId);
        out += ',';
        append_member(out, "name");
        append_json_quote(out, house.name);
        out += ',';
        append_member(out, "faction");
        append_json_quote(out, house.faction);
        out += ',';
        append_member(out, "rulesets");
        out += '[';
        for (std::size_t i = 0; i < house.rulesets.size(); ++i) {
            if (i > 0) out += ',';
            append_integer(out, house.rulesets[i]);
        }
        out += "],";
        append_member(out, "realms");
        out += '[';
        for (std::size_t i = 0; i < house.realms.size(); ++i) {
            if (i > 0) out += ',';
            append_json_quote(out, house.realms[i]);
        }
        out += "],";
        append_member(out, "updated");
        append_whole_number(out, house.updated);
        out += ',';
        // Written even when it is 0, unlike "nextRefresh" in the head, so each house has the same
        // members.
        append_member(out, "summaryUpdated");
        append_whole_number(out, house.summaryUpdated);
        out += ',';
        append_member(out, "itemCount");
        append_integer(out, house.itemCount);
        out += ',';
        append_member(out, "listingCount");
        append_integer(out, house.listingCount);
        out += ',';
        append_member(out, "commodityCount");
        append_integer(out, house.commodityCount);
        out += '}';
    }
    out += "]}";
    return out;
}

// Writes the items twice over: first the columns of every item, then under "spark" the daily lines
// of those that have one. The head is spelled out here because id, faction and name stand between
// "region" and "updated".
std::string house_summary_body(const V2HouseSummary& summary) {
    std::string out = "{\"format\":2,";
    append_member(out, "region");
    append_json_quote(out, summary.region);
    out += ',';
    append_member(out, "id");
    append_json_quote(out, summary.house_id);
    out += ',';
    append_member(out, "faction");
    append_json_quote(out, summary.faction);
    out += ',';
    append_member(out, "name");
    append_json_quote(out, summary.name);
    out += ',';
    append_member(out, "updated");
    append_whole_number(out, summary.updated);
    out += ',';
    if (summary.nextRefresh > 0) {
        append_member(out, "nextRefresh");
        append_whole_number(out, summary.nextRefresh);
        out += ',';
    }
    append_member(out, "windowDays");
    append_integer(out, summary.windowDays);
    out += ',';
    append_credit_members(out);
    // The reserve adds to the length already written, as it sets a total capacity and not an extra
    // amount.
    out.reserve(out.size() + 120 * summary.items.size() + 32);
    append_member(out, "items");
    out += '[';
    for (std::size_t i = 0; i < summary.items.size(); ++i) {
        if (i > 0) out += ',';
        write_int_array(out, summary.items[i].columns);
    }
    out += "],";
    append_member(out, "spark");
    out += '[';
    // The comma needs a flag here, not the index: when the first item has no daily line, a test
    // for i > 0 would put a comma right after the bracket.
    bool first = true;
    // One buffer serves all rows. Its first place is taken by the item's first column, which
    // leaves spark_max_numbers - 1 for the daily numbers.
    std::array<std::int64_t, spark_max_numbers> row{};
    for (const V2SummaryItem& item : summary.items) {
        if (item.spark.empty()) continue;
        if (!first) out += ',';
        first = false;
        // A daily line longer than the reader takes cannot come from it; what fits is written.
        const std::size_t count = std::min(item.spark.size(), row.size() - 1);
        // The leading number ties the line to its item, since items without a line are skipped and
        // positions in the two arrays do not match.
        row[0] = item.columns[0];
        std::copy(item.spark.begin(), item.spark.begin() + static_cast<std::ptrdiff_t>(count), row.begin() + 1);
        write_int_array(out, std::span<const std::int64_t>(row.data(), count + 1));
    }
    out += "]}";
    return out;
}

// Writes three arrays of number rows after the head: hours, days and depth. Each is written even
// when it holds no rows, so the members do not vary with the data.
std::string item_history_body(const V2ItemHistory& history) {
    std::string out = "{\"format\":2,";
    append_member(out, "region");
    append_json_quote(out, history.region);
    out += ',';
    append_member(out, "id");
    append_json_quote(out, history.house_id);
    out += ',';
    append_member(out, "itemId");
    append_integer(out, history.item_id);
    out += ',';
    append_member(out, "updated");
    append_whole_number(out, history.updated);
    out += ',';
    append_member(out, "windowDays");
    append_integer(out, history.windowDays);
    out += ',';
    append_credit_members(out);
    append_member(out, "hourly");
    out += '[';
    for (std::size_t i = 0; i < history.hourly.size(); ++i) {
        const V2HourRow& r = history.hourly[i];
        if (i > 0) out += ',';
        // The braces accept no double for a 64-bit integer, so the time goes through row_time:
        // 1700000000.9 becomes 1700000000. The order of the six values is the column order of the
        // stored row.
        const std::array<std::int64_t, 6> row = {row_time(r.time), r.lowest,   r.market,
                                                 r.listed,         r.auctions, r.turnover};
        write_int_array(out, row);
    }
    out += "],";
    append_member(out, "daily");
    out += '[';
    for (std::size_t i = 0; i < history.daily.size(); ++i) {
        const V2DayRow& r = history.daily[i];
        if (i > 0) out += ',';
        // Eight columns, with the day cut to a whole number like the hour above. Opening price,
        // high, low and close come first, then the fifth price and the two amounts.
        const std::array<std::int64_t, 8> row = {row_time(r.day), r.open,        r.high,   r.low,
                                                 r.close,         r.fifth_price, r.listed, r.turnover};
        write_int_array(out, row);
    }
    out += "],";
    append_member(out, "depth");
    out += '[';
    for (std::size_t i = 0; i < history.depth.size(); ++i) {
        const V2DepthRow& r = history.depth[i];
        if (i > 0) out += ',';
        // Depth rows carry no time, so all three values are already integers and go out unchanged.
        const std::array<std::int64_t, 3> row = {r.price, r.units, r.cumulative};
        write_int_array(out, row);
    }
    out += "]}";
    return out;
}

}  // namespace lw
