#include "auction/portfolio/ledger_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "auction/portfolio/copper_math.h"
#include "reports/texts/central_time.h"

namespace lw {
namespace {

// Past any time a ledger entry can hold (fifteen digits), and far from where a date overflows.
constexpr double latest_time = 1e16;

// The text is written through a raw cursor into room made beforehand: a large export has hundreds
// of thousands of rows, and appending piece by piece to a std::string costs a capacity check and a
// call per piece. Each writer below says how much room it may take at most.

// An int64 in decimal takes at most 20 bytes.
constexpr std::size_t number_room = 20;

void put_number(char*& p, std::int64_t value) { p = std::to_chars(p, p + number_room, value).ptr; }

void put_two_digits(char*& p, std::int64_t n) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
}

void put_bytes(char*& p, std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(p, bytes.data(), bytes.size());
    p += bytes.size();
}

// Quotes, the guard's apostrophe and every double-quote doubled.
std::size_t field_room(std::string_view text) { return 2 * text.size() + 3; }

// The formula guard first, then the quotes: an apostrophe never needs quoting itself, so whether
// the field is quoted depends on the text alone.
void put_field(char*& p, std::string_view text) {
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
    if (quoted) *p++ = '"';
    if (guarded) *p++ = '\'';
    if (!quoted) {
        put_bytes(p, text);
        return;
    }
    // Every double-quote character doubled: the text up to and including it, then one more.
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find('"', from);
        if (at == std::string_view::npos) {
            put_bytes(p, text.substr(from));
            break;
        }
        put_bytes(p, text.substr(from, at + 1 - from));
        *p++ = '"';
        from = at + 1;
    }
    *p++ = '"';
}

// The date of the latest time (about 3e8 years) and the time of day: 9 + 7 + 9 bytes.
constexpr std::size_t time_room = 32;

// Writes UTC times digit by digit: the same text as "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ"
// without a formatted print per row. Rows come in time order, so the date part of the previous
// row is kept and reused while the day stays the same.
class UtcWriter {
public:
    void put(char*& p, double unix_seconds) {
        double t = std::isfinite(unix_seconds) && unix_seconds > 0 ? std::floor(unix_seconds) : 0;
        t = std::min(t, latest_time);
        const auto whole = static_cast<std::int64_t>(t);
        const std::int64_t day = whole / 86400;
        if (day != day_) {
            day_ = day;
            const CivilDate date = date_from_day_number(day);
            char* d = date_;
            // Times are never before 1970, so the year always has four digits or more.
            put_number(d, date.year);
            *d++ = '-';
            put_two_digits(d, date.month);
            *d++ = '-';
            put_two_digits(d, date.day);
            *d++ = 'T';
            date_size_ = static_cast<std::size_t>(d - date_);
        }
        put_bytes(p, std::string_view(date_, date_size_));
        const std::int64_t second_of_day = whole % 86400;
        put_two_digits(p, second_of_day / 3600);
        *p++ = ':';
        put_two_digits(p, second_of_day / 60 % 60);
        *p++ = ':';
        put_two_digits(p, second_of_day % 60);
        *p++ = 'Z';
    }

private:
    std::int64_t day_ = -1;
    char date_[number_room + 8] = {};
    std::size_t date_size_ = 0;
};

// A text with room made ahead of each piece; `finish` cuts it to what was written.
class TextBuffer {
public:
    // A cursor with at least `room` bytes free after it; valid until the next call.
    char* cursor(std::size_t room) {
        if (text_.size() - used_ < room) text_.resize(std::max(text_.size() * 2, used_ + room));
        return text_.data() + used_;
    }
    void advance_to(const char* p) { used_ = static_cast<std::size_t>(p - text_.data()); }
    std::string finish() {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    std::string text_;
    std::size_t used_ = 0;
};

std::int64_t unit_copper(const LedgerRow& row) {
    if (row.qty <= 0) return row.total_copper;
    return whole_toward_zero(std::floor(static_cast<double>(row.total_copper) / static_cast<double>(row.qty) + 0.5));
}

}  // namespace

void add_csv_row(std::vector<LedgerRow>& rows, const AuctionCharacter& character, double time, std::string_view type,
                 std::int64_t item_id, std::string_view item_name, std::int64_t qty, std::int64_t total_copper,
                 std::string_view counterparty) {
    rows.push_back({time, character.id.name, character.id.realm, character.faction, type, item_name, counterparty,
                    item_id, qty, total_copper});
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
        std::size_t row;
    };
    std::vector<SortKey> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = {rows[i].time, i};
    std::stable_sort(order.begin(), order.end(), [&rows](const SortKey& ka, const SortKey& kb) {
        if (ka.time != kb.time) return ka.time < kb.time;
        const LedgerRow& a = rows[ka.row];
        const LedgerRow& b = rows[kb.row];
        if (a.character != b.character) return a.character < b.character;
        return a.type < b.type;
    });

    TextBuffer out;
    char* p = out.cursor(ledger_csv_header.size() + rows.size() * 112);
    put_bytes(p, ledger_csv_header);
    out.advance_to(p);
    UtcWriter times;
    for (const SortKey& key : order) {
        const LedgerRow& row = rows[key.row];
        p = out.cursor(time_room + 4 * number_room + 12 + field_room(row.character) + field_room(row.realm) +
                       field_room(row.faction) + field_room(row.type) + field_room(row.item_name) +
                       field_room(row.counterparty));
        times.put(p, row.time);
        *p++ = ',';
        put_field(p, row.character);
        *p++ = ',';
        put_field(p, row.realm);
        *p++ = ',';
        put_field(p, row.faction);
        *p++ = ',';
        put_field(p, row.type);
        *p++ = ',';
        put_number(p, row.item_id);
        *p++ = ',';
        put_field(p, row.item_name);
        *p++ = ',';
        put_number(p, row.qty);
        *p++ = ',';
        put_number(p, unit_copper(row));
        *p++ = ',';
        put_number(p, row.total_copper);
        *p++ = ',';
        put_field(p, row.counterparty);
        *p++ = '\r';
        *p++ = '\n';
        out.advance_to(p);
    }
    return out.finish();
}

std::string csv_field(std::string_view text) {
    std::string field(field_room(text), '\0');
    char* p = field.data();
    put_field(p, text);
    field.resize(static_cast<std::size_t>(p - field.data()));
    return field;
}

std::string iso_utc_text(double unix_seconds) {
    std::string text(time_room, '\0');
    char* p = text.data();
    UtcWriter().put(p, unix_seconds);
    text.resize(static_cast<std::size_t>(p - text.data()));
    return text;
}

}  // namespace lw
