#include "auction/portfolio/ledger_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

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
    // Entries that passed the period test have a time that is a number, so the order is strict.
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.character != b.character) return a.character < b.character;
        return a.type < b.type;
    });

    std::string out(ledger_csv_header);
    out.reserve(out.size() + rows.size() * 96);
    for (const LedgerRow& row : rows) {
        out += iso_utc_text(row.time);
        out += ',';
        out += csv_field(row.character);
        out += ',';
        out += csv_field(row.realm);
        out += ',';
        out += csv_field(row.faction);
        out += ',';
        out += csv_field(row.type);
        out += ',';
        append_number(out, row.item_id);
        out += ',';
        out += csv_field(row.item_name);
        out += ',';
        append_number(out, row.qty);
        out += ',';
        append_number(out, unit_copper(row));
        out += ',';
        append_number(out, row.total_copper);
        out += ',';
        out += csv_field(row.counterparty);
        out += "\r\n";
    }
    return out;
}

std::string csv_field(std::string_view text) {
    std::string field;
    field.reserve(text.size() + 2);
    if (!text.empty()) {
        const char first = text.front();
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r' ||
            first == '\n') {
            field += '\'';
        }
    }
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted;
    quoted.reserve(field.size() + 4);
    quoted += '"';
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string iso_utc_text(double unix_seconds) {
    double t = std::isfinite(unix_seconds) && unix_seconds > 0 ? std::floor(unix_seconds) : 0;
    t = std::min(t, latest_time);
    const auto whole = static_cast<std::int64_t>(t);
    const std::int64_t days = whole / 86400;
    const std::int64_t second_of_day = whole % 86400;
    const CivilDate date = date_from_day_number(days);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day),
                  static_cast<long long>(second_of_day / 3600), static_cast<long long>(second_of_day / 60 % 60),
                  static_cast<long long>(second_of_day % 60));
    return text;
}

}  // namespace lw
