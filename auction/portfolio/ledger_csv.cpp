#include "auction/portfolio/ledger_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "auction/portfolio/copper_math.h"
#include "reports/texts/central_time.h"

namespace lw {
namespace {

// Past any time a ledger entry can hold (fifteen digits), and far from where a date overflows.
constexpr double latest_time = 1e16;

void append_number(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::int64_t unit_copper(const LedgerRow& row) {
    if (row.qty <= 0) return row.total_copper;
    return whole_toward_zero(std::floor(static_cast<double>(row.total_copper) / static_cast<double>(row.qty) + 0.5));
}

// The formula guard first, then the quotes: an apostrophe never needs quoting itself, so whether
// the field is quoted depends on the text alone.
void append_csv_field(std::string& out, std::string_view text) {
    const bool guarded =
        !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@' ||
                          text.front() == '\t' || text.front() == '\r' || text.front() == '\n');
    bool quoted = false;
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quoted = true;
            break;
        }
    }
    if (quoted) out += '"';
    if (guarded) out += '\'';
    if (!quoted) {
        out += text;
        return;
    }
    // Every double-quote character doubled: the text up to and including it, then one more.
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find('"', from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, at + 1 - from));
        out += '"';
        from = at + 1;
    }
    out += '"';
}

void append_two_digits(std::string& out, std::int64_t n) {
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

// Writes UTC times digit by digit: the same text as "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ"
// without a formatted print per row. Rows come in time order, so the date part of the previous
// row is kept and reused while the day stays the same.
class UtcWriter {
public:
    void append(std::string& out, double unix_seconds) {
        double t = std::isfinite(unix_seconds) && unix_seconds > 0 ? std::floor(unix_seconds) : 0;
        t = std::min(t, latest_time);
        const auto whole = static_cast<std::int64_t>(t);
        const std::int64_t day = whole / 86400;
        if (day != day_) {
            day_ = day;
            const CivilDate date = date_from_day_number(day);
            date_.clear();
            // Times are never before 1970, so the year always has four digits or more.
            append_number(date_, date.year);
            date_ += '-';
            append_two_digits(date_, date.month);
            date_ += '-';
            append_two_digits(date_, date.day);
            date_ += 'T';
        }
        out += date_;
        const std::int64_t second_of_day = whole % 86400;
        append_two_digits(out, second_of_day / 3600);
        out += ':';
        append_two_digits(out, second_of_day / 60 % 60);
        out += ':';
        append_two_digits(out, second_of_day % 60);
        out += 'Z';
    }

private:
    std::int64_t day_ = -1;
    std::string date_;
};

}  // namespace

void add_csv_row(std::vector<LedgerRow>& rows, const AuctionCharacter& character, double time, std::string_view type,
                 std::int64_t item_id, std::string_view item_name, std::int64_t qty, std::int64_t total_copper,
                 std::string_view counterparty) {
    LedgerRow row;
    row.time = time;
    row.character = character.character;
    row.realm = character.realm;
    row.faction = character.faction;
    row.type = type;
    row.item_name = item_name;
    row.counterparty = counterparty;
    row.item_id = item_id;
    row.qty = qty;
    row.total_copper = total_copper;
    rows.push_back(std::move(row));
}

std::string ledger_csv_text(const std::vector<AuctionCharacter>& characters, const PortfolioFilter& filter,
                            double now) {
    const double start = period_start(filter.period, now);
    std::vector<LedgerRow> rows;
    std::size_t most = 0;
    for (const AuctionCharacter& character : characters) {
        if (matches_filter(character, filter))
            most += character.sold.size() + character.bought.size() + character.unsold.size();
    }
    rows.reserve(most);
    for (const AuctionCharacter& character : characters) {
        if (!matches_filter(character, filter)) continue;
        for (const LedgerEntry& entry : character.sold) {
            if (!(start <= entry.time)) continue;
            const bool paid = entry.net > 0;
            add_csv_row(rows, character, entry.time, paid ? "sold" : "sold (pending)", entry.item_id, entry.name,
                        entry.quantity, paid ? entry.net : entry.gross, entry.counterparty);
        }
        for (const LedgerEntry& entry : character.bought) {
            if (!(start <= entry.time)) continue;
            add_csv_row(rows, character, entry.time, "bought", entry.item_id, entry.name, entry.quantity, entry.gross,
                        entry.counterparty);
        }
        for (const LedgerEntry& entry : character.unsold) {
            if (!(start <= entry.time)) continue;
            add_csv_row(rows, character, entry.time, entry.reason == "c" ? "cancelled" : "expired", entry.item_id,
                        entry.name, entry.quantity, entry.gross, "");
        }
    }
    // Sorted as (time, position) pairs, so the rows themselves never move and the comparisons stay
    // in one compact array; only rows at the same second are looked at. Entries that passed the
    // period test have a time that is a number, so the order is strict.
    struct SortKey {
        double time;
        std::uint32_t row;
    };
    std::vector<SortKey> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = {rows[i].time, static_cast<std::uint32_t>(i)};
    std::stable_sort(order.begin(), order.end(), [&rows](const SortKey& ka, const SortKey& kb) {
        if (ka.time != kb.time) return ka.time < kb.time;
        const LedgerRow& a = rows[ka.row];
        const LedgerRow& b = rows[kb.row];
        if (a.character != b.character) return a.character < b.character;
        return a.type < b.type;
    });

    std::string out(ledger_csv_header);
    out.reserve(out.size() + rows.size() * 128);
    UtcWriter times;
    for (const SortKey& key : order) {
        const LedgerRow& row = rows[key.row];
        times.append(out, row.time);
        out += ',';
        append_csv_field(out, row.character);
        out += ',';
        append_csv_field(out, row.realm);
        out += ',';
        append_csv_field(out, row.faction);
        out += ',';
        append_csv_field(out, row.type);
        out += ',';
        append_number(out, row.item_id);
        out += ',';
        append_csv_field(out, row.item_name);
        out += ',';
        append_number(out, row.qty);
        out += ',';
        append_number(out, unit_copper(row));
        out += ',';
        append_number(out, row.total_copper);
        out += ',';
        append_csv_field(out, row.counterparty);
        out += "\r\n";
    }
    return out;
}

std::string csv_field(std::string_view text) {
    std::string field;
    append_csv_field(field, text);
    return field;
}

std::string iso_utc_text(double unix_seconds) {
    std::string text;
    UtcWriter().append(text, unix_seconds);
    return text;
}

}  // namespace lw
