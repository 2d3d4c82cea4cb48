/*
 * Converts ledger entries and listings to and from comma-separated texts. Reading splits at the
 * commas first and unescapes each text field afterwards, so a comma inside a name cannot shift the
 * fields. Writing escapes the separators and puts the fields in the positions the parser reads, so
 * both directions must change together. Bad numbers become 0 rather than errors, and a record
 * without a usable time is marked invalid.
 */
#include "auction/ledger/entry_texts.h"

#include <charconv>
#include <cmath>

#include "core/text/number_text.h"

namespace lw {
namespace {

// Fifteen digits stay below 10^15, so the sum cannot overflow 64 bits and a time converts to
// double exactly.
constexpr std::size_t number_max_digits = 15;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%2Cb" into "a,b": the digits 2 and 12 give byte 44. A '%' without two hex digits after
// it is kept as it stands, so malformed text loses nothing.
std::string unescape(std::string_view field) {
    if (field.find('%') == std::string_view::npos) return std::string(field);
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Both digits must lie inside the field: in "ab%2" the '%' is at 2 and position 4 is past
        // the end, so it is copied literally.
        const int high = field[i] == '%' && i + 2 < field.size() ? hex_digit(field[i + 1]) : -1;
        const int low = high >= 0 ? hex_digit(field[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::int64_t number_at(const std::vector<std::string_view>& fields, std::size_t position) {
    return position < fields.size() ? ledger_number_field(fields[position]) : 0;
}

// A minus sign would make the reader return 0 for the whole field, so negative numbers are written
// as 0 from the start.
void append_number(std::string& out, std::int64_t n) { append_integer(out, n < 0 ? 0 : n); }

void append_time(std::string& out, double time) {
    // Fractions are dropped, as the reader accepts digits only: 1700.9 becomes "1700". A negative,
    // infinite or NaN time becomes 0, which parses as invalid.
    const double whole = std::isfinite(time) && time > 0 ? std::floor(time) : 0;
    // Fixed notation avoids exponents but can need 309 digits for the largest double, hence the
    // generous buffer.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    out.append(buffer, written.ptr);
}

void append_text(std::string& out, std::string_view text) { out += escape_ledger_text(text); }

}  // namespace

// All or nothing: an empty field, a sixteenth digit, a sign or a space gives 0, never a partly
// read number.
std::int64_t ledger_number_field(std::string_view field) {
    if (field.empty() || field.size() > number_max_digits) return 0;
    std::int64_t n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// There is always one field more than there are commas: "5,," gives "5" and two empty fields, and
// an empty text gives one empty field. The views point into `text`, which must outlive them.
std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) break;
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

// A position past the end reads as empty, so a record with fewer trailing fields still parses.
std::string unescaped_field(const std::vector<std::string_view>& fields, std::size_t position) {
    if (position >= fields.size()) return {};
    return unescape(fields[position]);
}

std::string escape_ledger_text(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    // Cut before escaping, so the limit counts raw bytes and never splits an escape; the output
    // can be up to three times as long.
    text = text.substr(0, ledger_text_max_bytes);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The comma would split the field and a bare '%' could be read as an escape. The hex
        // digits are written in lower case, so a stored "%2C" comes back as "%2c" and
        // merge_entry_texts sees a changed text.
        if (byte < 32 || byte == 127 || c == '%' || c == ',' || c == ';' || c == '|') {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Only upper limits are checked for money, as the parser cannot produce negative amounts. A NaN
// time fails the comparison too.
bool is_valid_entry(const LedgerEntry& entry) {
    return entry.time > 0 && entry.gross <= ledger_money_max && entry.net <= ledger_money_max &&
           entry.deposit <= ledger_money_max;
}

bool is_valid_listing(const ListedEntry& listing) {
    return listing.time > 0 && listing.price <= ledger_money_max && listing.number4 <= ledger_money_max &&
           listing.number6 <= ledger_money_max;
}

ParsedEntry parse_entry_text(std::int32_t kind, std::string_view text) {
    ParsedEntry parsed;
    if (kind != entry_sold && kind != entry_bought && kind != entry_unsold) return parsed;
    const std::vector<std::string_view> fields = split_commas(text);
    LedgerEntry& e = parsed.entry;
    e.kind = kind;
    e.time = static_cast<double>(number_at(fields, 0));
    if (e.time == 0) return parsed;
    e.item_id = number_at(fields, 1);
    e.quantity = number_at(fields, 2);
    e.gross = number_at(fields, 3);
    // The kinds share positions 0 to 3 and differ from 4 on: a sale has nine fields, a purchase or
    // an unsold auction eight.
    if (kind == entry_sold) {
        e.net = number_at(fields, 4);
        e.counterparty = unescaped_field(fields, 5);
        e.source = unescaped_field(fields, 6);
        e.link = unescaped_field(fields, 7);
        e.name = unescaped_field(fields, 8);
    } else if (kind == entry_bought) {
        e.counterparty = unescaped_field(fields, 4);
        e.source = unescaped_field(fields, 5);
        e.link = unescaped_field(fields, 6);
        e.name = unescaped_field(fields, 7);
    } else {
        e.reason = unescaped_field(fields, 4);
        e.deposit = number_at(fields, 5);
        e.link = unescaped_field(fields, 6);
        e.name = unescaped_field(fields, 7);
    }
    parsed.valid = is_valid_entry(e);
    return parsed;
}

// An unknown kind gives an empty text, which parse_entry_text would reject for lack of a time.
std::string entry_text(const LedgerEntry& e) {
    if (e.kind != entry_sold && e.kind != entry_bought && e.kind != entry_unsold) return {};
    std::string out;
    out.reserve(64 + e.link.size() + e.name.size() + e.counterparty.size());
    append_time(out, e.time);
    for (const std::int64_t n : {e.item_id, e.quantity, e.gross}) {
        out.push_back(',');
        append_number(out, n);
    }
    out.push_back(',');
    if (e.kind == entry_sold) {
        append_number(out, e.net);
        out.push_back(',');
        append_text(out, e.counterparty);
        out.push_back(',');
        append_text(out, e.source);
    } else if (e.kind == entry_bought) {
        append_text(out, e.counterparty);
        out.push_back(',');
        append_text(out, e.source);
    } else {
        append_text(out, e.reason);
        out.push_back(',');
        append_number(out, e.deposit);
    }
    out.push_back(',');
    append_text(out, e.link);
    out.push_back(',');
    append_text(out, e.name);
    return out;
}

ParsedListing parse_listed_text(std::string_view text) {
    ParsedListing parsed;
    const std::vector<std::string_view> fields = split_commas(text);
    ListedEntry& l = parsed.listing;
    l.time = static_cast<double>(number_at(fields, 0));
    if (l.time == 0) return parsed;
    l.item_id = number_at(fields, 1);
    l.quantity = number_at(fields, 2);
    l.price = number_at(fields, 3);
    l.number4 = number_at(fields, 4);
    l.number5 = number_at(fields, 5);
    l.number6 = number_at(fields, 6);
    l.text7 = unescaped_field(fields, 7);
    l.name = unescaped_field(fields, 8);
    parsed.valid = is_valid_listing(l);
    return parsed;
}

// Writes nine fields in the order parse_listed_text reads them; moving one here alone would make
// stored listings read wrongly.
std::string listed_text(const ListedEntry& l) {
    std::string out;
    out.reserve(64 + l.text7.size() + l.name.size());
    append_time(out, l.time);
    for (const std::int64_t n : {l.item_id, l.quantity, l.price, l.number4, l.number5, l.number6}) {
        out.push_back(',');
        append_number(out, n);
    }
    out.push_back(',');
    append_text(out, l.text7);
    out.push_back(',');
    append_text(out, l.name);
    return out;
}

}  // namespace lw
