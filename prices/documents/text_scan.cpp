/*
 * Walks raw JSON text by byte position and writes numbers and arrays back as text. The scanners
 * share one convention: the caller owns `pos`, blanks before a token are skipped, and success
 * leaves `pos` just after the token, so calls can be chained. After a refusal `pos` may already
 * have moved, so a caller that wants to try another reading must save it first. An array's start
 * comes from json_find_key, and the spans of arrays already read go to blank_array_spans, which
 * yields a much shorter text for an ordinary JSON reader.
 */
#include "prices/documents/text_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "core/base/utf8.h"

namespace lw {
namespace {

// The bytes the key search stops at outside strings: everything else is passed in one tight loop,
// which matters when the search walks over a 40 MB array of numbers to find the member after it.
constexpr std::array<bool, 256> structure_bytes = [] {
    // Comma and colon are left out: neither changes the depth, and the search looks for the colon
    // itself once a string matches.
    std::array<bool, 256> stops{};
    stops['"'] = true;
    stops['['] = true;
    stops[']'] = true;
    stops['{'] = true;
    stops['}'] = true;
    return stops;
}();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `pos` moves only when all four digits are good. The subtraction cannot wrap, because read_escape
// never passes a `pos` beyond the end.
bool read_hex4(std::string_view text, std::size_t& pos, std::uint32_t& code) {
    if (text.size() - pos < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_value(text[pos + static_cast<std::size_t>(i)]);
        if (digit < 0) return false;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    pos += 4;
    return true;
}

// The escape after a backslash; `pos` stands on the byte after the backslash.
bool read_escape(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos >= text.size()) return false;
    const char e = text[pos++];
    switch (e) {
        case '"':
        case '/':
        case '\\':
            out.push_back(e);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
    }
    std::uint32_t code = 0;
    if (!read_hex4(text, pos, code)) return false;
    // A low surrogate that comes first has no partner and names no character.
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low = 0;
        if (text.size() - pos < 2 || text[pos] != '\\' || text[pos + 1] != 'u') return false;
        pos += 2;
        if (!read_hex4(text, pos, low) || low < 0xDC00 || low > 0xDFFF) return false;
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
}

}  // namespace

// Strings are jumped over whole, so brackets inside them never count towards the depth. The
// nesting is counted, not checked: '[' and '{' weigh the same, and malformed text is left for the
// JSON reader to refuse.
std::optional<std::size_t> json_find_key(std::string_view text, std::string_view key) {
    const std::size_t n = text.size();
    long long depth = 0;
    std::size_t i = 0;
    while (i < n) {
        // The cast keeps the index within 0 to 255; a byte from 0x80 up would be negative where
        // char is signed.
        while (i < n && !structure_bytes[static_cast<unsigned char>(text[i])])
            ++i;
        if (i >= n) break;
        const char c = text[i];
        if (c != '"') {
            depth += (c == '[' || c == '{') ? 1 : -1;
            ++i;
            continue;
        }
        const std::size_t start = i + 1;
        std::size_t j = start;
        while (j < n && text[j] != '"') {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. A backslash as the last byte carries `j` past the end, which the test after
            // the loop covers.
            j += text[j] == '\\' ? 2 : 1;
        }
        if (j >= n) return std::nullopt;
        // String values directly inside the outer object get this far too; the colon check below
        // tells a key from a value.
        if (depth == 1 && j - start == key.size() && text.compare(start, key.size(), key) == 0) {
            std::size_t k = j + 1;
            skip_json_blanks(text, k);
            if (k < n && text[k] == ':') {
                ++k;
                skip_json_blanks(text, k);
                if (k < n && text[k] == '[') return k;
            }
        }
        // After a key whose value is no array, the walk resumes behind the key, so the brackets of
        // that value are still counted.
        i = j + 1;
    }
    return std::nullopt;
}

bool scan_whole_number(std::string_view text, std::size_t& pos, std::int64_t& out, bool minus_allowed) {
    skip_json_blanks(text, pos);
    const std::size_t n = text.size();
    bool negative = false;
    if (pos < n && text[pos] == '-') {
        if (!minus_allowed) return false;
        negative = true;
        ++pos;
    }
    const std::size_t start = pos;
    std::int64_t value = 0;
    while (pos < n && is_digit(text[pos])) {
        // The sixteenth digit is refused before it is multiplied in, so the value stays at or
        // below 999,999,999,999,999 and cannot overflow.
        if (pos - start == 15) return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    const std::size_t digits = pos - start;
    // Refuses a lone "-" and "007", but lets "0" through.
    if (digits == 0 || (digits > 1 && text[start] == '0')) return false;
    // Without this, "12.5" would read as 12 and leave ".5" for the next step.
    if (pos < n && (text[pos] == '.' || text[pos] == 'e' || text[pos] == 'E')) return false;
    out = negative ? -value : value;
    return true;
}

// `out` is emptied once the opening quote is seen and may hold part of the string after a refusal.
bool scan_json_string(std::string_view text, std::size_t& pos, std::string& out, std::size_t byte_limit) {
    skip_json_blanks(text, pos);
    const std::size_t n = text.size();
    if (pos >= n || text[pos] != '"') return false;
    ++pos;
    out.clear();
    for (;;) {
        // The plain bytes up to the next quote, backslash or control byte are taken in one piece.
        std::size_t run = pos;
        while (run < n) {
            const unsigned char c = static_cast<unsigned char>(text[run]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++run;
        }
        // The right side is the room left, kept from wrapping by the min. With a limit of 10 and 8
        // bytes held, a run of 3 is refused before it is copied.
        if (run - pos > byte_limit - std::min(byte_limit, out.size())) return false;
        out.append(text, pos, run - pos);
        pos = run;
        if (pos >= n) return false;
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') return false;  // a raw control byte
        ++pos;
        // An escape's decoded length is known only afterwards, so the limit is tested after the
        // append.
        if (!read_escape(text, pos, out) || out.size() > byte_limit) return false;
    }
}

bool expect_byte(std::string_view text, std::size_t& pos, char expected) {
    skip_json_blanks(text, pos);
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

std::string blank_array_spans(std::string_view text, std::vector<TextSpan> spans) {
    // Sorted by start so that the copy below runs forward once; an overlap would make `span.begin
    // - from` wrap.
    std::sort(spans.begin(), spans.end(), [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
    std::size_t kept = text.size();
    for (const TextSpan& span : spans)
        kept -= span.end - span.begin;
    std::string out;
    // The exact final length: 20 bytes with one span from 5 to 15 keep 10 and gain 2, so 12 are
    // reserved.
    out.reserve(kept + 2 * spans.size());
    std::size_t from = 0;
    for (const TextSpan& span : spans) {
        out.append(text, from, span.begin - from);
        out += "[]";
        from = span.end;
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

void write_int_array(std::string& out, std::span<const std::int64_t> numbers) {
    out.push_back('[');
    // Enough for any 64-bit value, at most 20 characters with its sign. to_chars writes no
    // terminator, so the returned pointer marks the end.
    char buffer[24];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out.push_back(',');
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, numbers[i]).ptr);
    }
    out.push_back(']');
}

void append_whole_number(std::string& out, double x) {
    // A double's whole part has at most 309 digits.
    char buffer[400];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
    out.append(buffer, result.ptr);
}

std::string whole_number_text(double x) {
    std::string out;
    append_whole_number(out, x);
    return out;
}

bool is_item_id(std::int64_t n) { return n >= 1 && n <= 10'000'000; }

bool is_printable_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() > max_bytes) return false;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up could be negative and be refused as control bytes.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace lw
