#include "core/json/json.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/utf8.h"
#include "core/text/number_text.h"
#include "core/value/table_builder.h"
#include "core/value/value_memory.h"

namespace lw {

namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
int hex_digit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes that end a plain run inside a string: the closing quote, a backslash, and raw
// control bytes (which are refused). Everything else, bytes of 127 and above included, is
// taken as it is, so most strings are one slice of the text.
constexpr std::array<bool, 256> string_stops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 32; ++c) {
        stops[c] = true;
    }
    stops['"'] = true;
    stops['\\'] = true;
    return stops;
}();

// Every power of ten up to 1e22 is exact as a double, so a whole mantissa below 2^53 scaled by
// one of them is a single correctly rounded operation: the same double the full conversion
// gives, without its cost for the short numbers that make up most documents.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t max_exact_power = 22;
// Fifteen decimal digits always stay below 2^53.
constexpr std::size_t max_exact_digits = 15;
// Exponents are only compared with the digit counts of a text that fits in memory; beyond this
// the precise value no longer matters.
constexpr std::int64_t exponent_cap = std::int64_t{1} << 50;

// Whether the eight bytes at `text` are all digits, and if so their value (the bytes are read as
// one little-endian word: the first digit is the lowest byte).
inline bool eight_digits(const char* text, std::uint64_t& value) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    std::uint64_t word = 0;
    std::memcpy(&word, text, 8);
    // Every byte's high half is 3 and the byte plus 6 keeps it 3: '0' to '9' exactly.
    const std::uint64_t high = word & 0xF0F0F0F0F0F0F0F0u;
    const std::uint64_t carried = ((word + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4;
    if ((high | carried) != 0x3333333333333333u) return false;
    word = (word & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;               // pairs of digits
    word = (word & 0x00FF00FF00FF00FFu) * 6553601 >> 16;           // groups of four
    value = (word & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;  // all eight
    return true;
}

constexpr std::uint64_t no_entry_limit = std::numeric_limits<std::uint64_t>::max();

// One reader per text. A failure sets `failed_` and every step returns at once; whatever was
// built up to then is dropped with the reader, so nothing of a partly read value survives.
// Values are returned rather than assigned, so that each is built where its caller keeps it.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : text_(text), n_(text.size()), builder_(TableBuilder::NilMode::remove) {}

    std::optional<Value> read();

private:
    Value parse_json_value(int depth);
    Value read_object(int depth);
    Value read_array(int depth);
    Value json_read_string();
    bool read_escape();
    bool read_hex4(std::uint32_t& code);
    Value json_read_number();
    bool overflows(std::size_t digits_start, std::size_t whole_digits, std::size_t fraction_digits,
                   std::int64_t exponent) const;
    bool json_match_literal(std::string_view word);
    Value fail() {
        failed_ = true;
        return Value();
    }
    void json_skip_blanks() {
        // Documents from the servers carry no blanks; one comparison settles that case.
        if (pos_ < n_ && at(pos_) > ' ') return;
        while (pos_ < n_ && is_blank(at(pos_))) {
            ++pos_;
        }
    }
    inline std::size_t plain_run_end(std::size_t i) const;

    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

    std::string_view text_;
    std::size_t n_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    TableBuilder builder_;
    std::string scratch_;  // the bytes of an escaped string being read
};

std::optional<Value> JsonReader::read() {
    json_skip_blanks();
    Value value = parse_json_value(0);
    if (failed_) return std::nullopt;
    json_skip_blanks();
    if (pos_ != n_) return std::nullopt;
    return value;
}

Value JsonReader::parse_json_value(int depth) {
    if (depth > json_max_read_depth || pos_ >= n_) return fail();
    switch (at(pos_)) {
        case '{':
            return read_object(depth);
        case '[':
            return read_array(depth);
        case '"':
            return json_read_string();
        case 't':
            return json_match_literal("true") ? Value(true) : fail();
        case 'f':
            return json_match_literal("false") ? Value(false) : fail();
        case 'n':
            return json_match_literal("null") ? Value() : fail();
        default:
            return json_read_number();
    }
}

Value JsonReader::read_object(int depth) {
    ++pos_;  // '{'
    json_skip_blanks();
    if (pos_ < n_ && at(pos_) == '}') {
        ++pos_;
        return value_from_table(Entries{});
    }
    TableBuilder::Frame frame = builder_.open(static_cast<std::size_t>(depth));
    for (;;) {
        json_skip_blanks();
        if (pos_ >= n_ || at(pos_) != '"') return fail();
        Value key = json_read_string();
        if (failed_) return Value();
        json_skip_blanks();
        if (pos_ >= n_ || at(pos_) != ':') return fail();
        ++pos_;
        json_skip_blanks();
        Value value = parse_json_value(depth + 1);
        if (failed_) return Value();
        builder_.set(frame, std::move(key), std::move(value), false, no_entry_limit);
        json_skip_blanks();
        if (pos_ >= n_) return fail();
        const unsigned char c = at(pos_++);
        if (c == '}') return builder_.close(frame);
        if (c != ',') return fail();
    }
}

Value JsonReader::read_array(int depth) {
    ++pos_;  // '['
    json_skip_blanks();
    if (pos_ < n_ && at(pos_) == ']') {
        ++pos_;
        return value_from_table(Entries{});
    }
    TableBuilder::Frame frame = builder_.open(static_cast<std::size_t>(depth));
    double index = 1;
    for (;;) {
        json_skip_blanks();
        Value value = parse_json_value(depth + 1);
        if (failed_) return Value();
        if (!value.is_nil()) builder_.set(frame, Value(index), std::move(value), true, no_entry_limit);
        json_skip_blanks();
        if (pos_ >= n_) return fail();
        const unsigned char c = at(pos_++);
        if (c == ']') return builder_.close(frame);
        if (c != ',') return fail();
        index += 1;
    }
}

// The first byte at or after `i` that ends a plain run, or the end of the text. Eight bytes are
// tested at a time while they last: long names and texts are common in the servers' documents.
inline std::size_t JsonReader::plain_run_end(std::size_t i) const {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    while (n_ - i >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text_.data() + i, 8);
        const std::uint64_t quote = word ^ (ones * '"');
        const std::uint64_t backslash = word ^ (ones * '\\');
        // Each term has the high bit of a byte set when that byte is zero (or below 0x20 for the
        // last one), or when such a byte stands before it; so any set bit means a stop is here.
        const std::uint64_t stops =
            ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((word - ones * 0x20) & ~word);
        if (stops & highs) break;
        i += 8;
    }
    while (i < n_ && !string_stops[at(i)]) {
        ++i;
    }
    return i;
}

Value JsonReader::json_read_string() {
    // The caller has seen the opening quote.
    const std::size_t first = pos_ + 1;
    std::size_t end = plain_run_end(first);
    if (end >= n_) return fail();
    if (at(end) == '"') {
        pos_ = end + 1;
        return Value(text_.substr(first, end - first));
    }
    scratch_.assign(text_.data() + first, end - first);
    for (;;) {
        if (at(end) != '\\') return fail();  // a raw control byte
        pos_ = end;
        if (!read_escape()) return fail();
        end = plain_run_end(pos_);
        scratch_.append(text_.data() + pos_, end - pos_);
        if (end >= n_) return fail();
        if (at(end) == '"') {
            pos_ = end + 1;
            return Value(std::string_view(scratch_));
        }
    }
}

// At a backslash: appends the escaped bytes to the scratch string.
bool JsonReader::read_escape() {
    if (n_ - pos_ < 2) return false;
    const unsigned char e = at(pos_ + 1);
    pos_ += 2;
    char byte = 0;
    switch (e) {
        case '"':
        case '\\':
        case '/':
            byte = static_cast<char>(e);
            break;
        case 'b':
            byte = 8;
            break;
        case 'f':
            byte = 12;
            break;
        case 'n':
            byte = 10;
            break;
        case 'r':
            byte = 13;
            break;
        case 't':
            byte = 9;
            break;
        case 'u': {
            std::uint32_t code = 0;
            if (!read_hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                // Only the low half written directly after makes a code point; anything else
                // would have to be written out as invalid UTF-8.
                if (n_ - pos_ < 2 || at(pos_) != '\\' || at(pos_ + 1) != 'u') return false;
                pos_ += 2;
                std::uint32_t low = 0;
                if (!read_hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00);
            }
            append_utf8(scratch_, code);
            return true;
        }
        default:
            return false;
    }
    scratch_.push_back(byte);
    return true;
}

bool JsonReader::read_hex4(std::uint32_t& code) {
    if (n_ - pos_ < 4) return false;
    code = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = hex_digit(at(pos_ + k));
        if (digit < 0) return false;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    pos_ += 4;
    return true;
}

Value JsonReader::json_read_number() {
    // A local cursor: the digit loops then run in registers.
    std::size_t p = pos_;
    bool negative = false;
    if (p < n_ && at(p) == '-') {
        negative = true;
        ++p;
    }
    const std::size_t digits_start = p;
    if (p >= n_ || !is_digit(at(p))) return fail();
    // Wraps harmlessly for long texts: it is used only when at most 15 digits were read.
    std::uint64_t mantissa = 0;
    if (at(p) == '0') {
        ++p;
    } else {
        // Ids, prices and times are long runs of digits: eight at a time while they last.
        std::uint64_t eight = 0;
        while (n_ - p >= 8 && eight_digits(text_.data() + p, eight)) {
            mantissa = mantissa * 100000000 + eight;
            p += 8;
        }
        for (; p < n_ && is_digit(at(p)); ++p) {
            mantissa = mantissa * 10 + (at(p) - '0');
        }
    }
    const std::size_t whole_digits = p - digits_start;
    std::size_t fraction_digits = 0;
    if (p < n_ && at(p) == '.') {
        const std::size_t fraction_start = ++p;
        for (; p < n_ && is_digit(at(p)); ++p) {
            mantissa = mantissa * 10 + (at(p) - '0');
        }
        fraction_digits = p - fraction_start;
        if (fraction_digits == 0) return fail();
    }
    std::int64_t exponent = 0;
    if (p < n_ && (at(p) == 'e' || at(p) == 'E')) {
        ++p;
        bool negative_exponent = false;
        if (p < n_ && (at(p) == '+' || at(p) == '-')) {
            negative_exponent = at(p) == '-';
            ++p;
        }
        const std::size_t exponent_start = p;
        for (; p < n_ && is_digit(at(p)); ++p) {
            if (exponent < exponent_cap) exponent = exponent * 10 + (at(p) - '0');
        }
        if (p == exponent_start) return fail();
        if (negative_exponent) exponent = -exponent;
    }
    pos_ = p;

    double value = 0;
    const std::int64_t scale = exponent - static_cast<std::int64_t>(fraction_digits);
    if (whole_digits + fraction_digits <= max_exact_digits && scale >= -max_exact_power && scale <= max_exact_power) {
        value = static_cast<double>(mantissa);
        if (scale > 0) value *= exact_powers_of_ten[scale];
        if (scale < 0) value /= exact_powers_of_ten[-scale];
    } else {
        switch (read_decimal(text_.substr(digits_start, p - digits_start), value)) {
            case DecimalRead::ok:
                break;
            case DecimalRead::out_of_range:
                if (overflows(digits_start, whole_digits, fraction_digits, exponent)) return fail();
                value = 0;
                break;
            case DecimalRead::invalid:
                return fail();
        }
    }
    return Value(negative ? -value : value);
}

// Whether a number out of the double range is too large rather than too small, judged by where
// its first significant digit stands: the value is 0.d... times ten to this magnitude, and the
// range ends near magnitudes 309 and -323, so the sign of the magnitude decides.
bool JsonReader::overflows(std::size_t digits_start, std::size_t whole_digits, std::size_t fraction_digits,
                           std::int64_t exponent) const {
    std::int64_t magnitude = 0;
    if (at(digits_start) != '0') {
        magnitude = static_cast<std::int64_t>(whole_digits) + exponent;
    } else {
        const std::size_t fraction_start = digits_start + whole_digits + 1;
        std::size_t zeros = 0;
        while (zeros < fraction_digits && at(fraction_start + zeros) == '0') {
            ++zeros;
        }
        if (zeros == fraction_digits) return false;  // zero itself
        magnitude = exponent - static_cast<std::int64_t>(zeros);
    }
    return magnitude > 0;
}

bool JsonReader::json_match_literal(std::string_view word) {
    if (n_ - pos_ < word.size() || std::memcmp(text_.data() + pos_, word.data(), word.size()) != 0) return false;
    pos_ += word.size();
    return true;
}

}  // namespace

std::optional<Value> parse_json(std::string_view text) {
    ValueArenaScope arena(text.size() >= arena_text_threshold);
    JsonReader reader(text);
    return reader.read();
}

}  // namespace lw
