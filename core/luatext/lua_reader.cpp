#include "core/luatext/lua_reader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/control_bytes.h"
#include "core/text/number_text.h"
#include "core/value/key_index.h"
#include "core/value/table_builder.h"
#include "core/value/value_memory.h"

namespace lw {

namespace {

// One table lookup per byte in the hot loops.
enum : unsigned char { blank = 1, digit = 2, name_start = 4 };
constexpr auto char_classes = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\n', '\r'})
        classes[c] = blank;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = digit;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = name_start;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = name_start;
    classes['_'] = name_start;
    return classes;
}();

bool is_blank(unsigned char c) { return char_classes[c] & blank; }
bool is_digit(unsigned char c) { return char_classes[c] & digit; }
bool is_name_start(unsigned char c) { return char_classes[c] & name_start; }
bool is_name_char(unsigned char c) { return char_classes[c] & (name_start | digit); }

// Whether any byte of the word equals `byte` (the usual has-zero-byte test on word ^ byte).
constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;
inline std::uint64_t byte_matches(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & highs;
}

// The first byte from `from` that is the quote, a backslash or a line feed; `end` when none.
std::size_t find_string_stop(const char* text, std::size_t from, std::size_t end, unsigned char quote) {
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they last (every x86-64 processor has these instructions).
    const __m128i quotes = _mm_set1_epi8(static_cast<char>(quote));
    const __m128i backslashes = _mm_set1_epi8('\\');
    const __m128i line_feeds = _mm_set1_epi8('\n');
    while (end - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i stops =
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quotes),
                         _mm_or_si128(_mm_cmpeq_epi8(chunk, backslashes), _mm_cmpeq_epi8(chunk, line_feeds)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        const std::uint64_t hits = byte_matches(word, quote) | byte_matches(word, '\\') | byte_matches(word, '\n');
        // The lowest marked byte is always a true match (false marks only follow a true one).
        if (hits) return i + static_cast<std::size_t>(__builtin_ctzll(hits)) / 8;
        i += 8;
    }
    while (i < end) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == quote || c == '\\' || c == '\n') return i;
        ++i;
    }
    return end;
}
// Every power of ten up to 1e22 is an exact double.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t max_exact_power = 22;
// Fifteen decimal digits always stay below 2^53.
constexpr std::size_t max_exact_digits = 15;
// Exponents beyond this put any number of digits out of range; their exact value does not matter.
constexpr std::int64_t exponent_cap = std::int64_t{1} << 50;

// The first byte from `from` that is not a blank; `end` when none. Indentation and line ends come
// in runs (a line feed and a tab per level), read sixteen bytes at a time where possible.
std::size_t blank_run_end(const char* text, std::size_t from, std::size_t end) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i tabs = _mm_set1_epi8('\t');
    const __m128i line_feeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    while (end - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i blanks =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, spaces), _mm_cmpeq_epi8(chunk, tabs)),
                         _mm_or_si128(_mm_cmpeq_epi8(chunk, line_feeds), _mm_cmpeq_epi8(chunk, returns)));
        const auto others = ~static_cast<unsigned>(_mm_movemask_epi8(blanks)) & 0xffffu;
        if (others != 0) return i + static_cast<std::size_t>(__builtin_ctz(others));
        i += 16;
    }
#endif
    while (i < end && is_blank(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

int hex_digit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(std::string_view text, const LuaLimits& limits, ReadBuffer* drop_behind = nullptr)
        : text_(text),
          n_(text.size()),
          limits_(limits),
          builder_(TableBuilder::NilMode::keep_place),
          drop_behind_(drop_behind),
          next_drop_(drop_behind != nullptr ? drop_step : SIZE_MAX) {}

    std::vector<LuaAssignment> parse_assignments();

private:
    Value parse_value(int depth);
    Value parse_table(int depth);
    Value lex_string();
    Value make_string(std::string_view bytes);
    Value lex_number();
    // Most calls stand on the next token already; only blanks and comments take the long way.
    void skip_blanks() {
        if (pos_ < n_ && !is_blank(at(pos_)) && at(pos_) != '-') return;
        // One space, as around every '=', is the next most common case.
        if (pos_ + 1 < n_ && at(pos_) == ' ' && !is_blank(at(pos_ + 1)) && at(pos_ + 1) != '-') {
            ++pos_;
            return;
        }
        skip_blanks_and_comments();
    }
    void skip_blanks_and_comments();
    bool match_keyword(std::string_view word) const;
    std::string_view read_name();
    [[noreturn]] void throw_parse_fail(std::string message) const { throw Fail{std::move(message), pos_}; }
    void count_value();

    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
    bool at_end() const { return pos_ >= n_; }

    std::string_view text_;
    std::size_t n_;
    std::size_t pos_ = 0;
    LuaLimits limits_;
    std::uint64_t values_ = 0;
    TableBuilder builder_;
    std::string scratch_;  // an escaped string being built
    // Long strings read so far, so that repeated ones (item links, character names) share one
    // block, as the game's own loader shares them.
    std::vector<Value> strings_;
    std::size_t string_count_ = 0;
    // A buffer whose bytes behind the reader go back to the system as the reader moves on: nothing
    // before the start of the entry being read is looked at again.
    static constexpr std::size_t drop_step = std::size_t{2} << 20;
    ReadBuffer* drop_behind_;
    std::size_t next_drop_;
    void drop_if_due() {
        if (pos_ < next_drop_) return;
        drop_behind_->drop_before(pos_);
        next_drop_ = pos_ + drop_step;
    }
};

Value Reader::make_string(std::string_view bytes) {
    constexpr std::size_t shared_limit = 256;  // longer ones rarely repeat and cost a hash pass
    if (bytes.size() <= 15 || bytes.size() > shared_limit) return Value(bytes);
    if ((string_count_ + 1) * 2 > strings_.size()) {
        std::vector<Value> old(strings_.empty() ? 1024 : strings_.size() * 2);
        old.swap(strings_);
        const std::size_t mask = strings_.size() - 1;
        for (Value& v : old) {
            if (v.is_nil()) continue;
            std::size_t i = hash_bytes(v.as_string()) & mask;
            while (!strings_[i].is_nil())
                i = (i + 1) & mask;
            strings_[i] = std::move(v);
        }
    }
    const std::size_t mask = strings_.size() - 1;
    std::size_t i = hash_bytes(bytes) & mask;
    while (!strings_[i].is_nil()) {
        if (strings_[i].as_string() == bytes) return strings_[i];
        i = (i + 1) & mask;
    }
    strings_[i] = Value(bytes);
    ++string_count_;
    return strings_[i];
}

void Reader::skip_blanks_and_comments() {
    while (pos_ < n_) {
        std::size_t p = blank_run_end(text_.data(), pos_, n_);
        pos_ = p;
        if (p == n_) return;
        const unsigned char c = at(pos_);
        if (c != '-' || pos_ + 1 >= n_ || at(pos_ + 1) != '-') return;
        p = pos_ + 2;
        if (p < n_ && at(p) == '[') {
            std::size_t q = p + 1;
            while (q < n_ && at(q) == '=')
                ++q;
            if (q < n_ && at(q) == '[') {
                const std::size_t level = q - p - 1;
                std::string close = "]";
                close.append(level, '=');
                close += ']';
                const std::size_t found = text_.find(close, q + 1);
                if (found == std::string_view::npos) {
                    pos_ = n_;
                    throw_parse_fail("unfinished comment");
                }
                pos_ = found + close.size();
                continue;
            }
        }
        const void* line_end = std::memchr(text_.data() + p, '\n', n_ - p);
        pos_ = line_end ? static_cast<std::size_t>(static_cast<const char*>(line_end) - text_.data()) + 1 : n_;
    }
}

bool Reader::match_keyword(std::string_view word) const {
    if (n_ - pos_ < word.size() || text_.compare(pos_, word.size(), word) != 0) return false;
    return pos_ + word.size() == n_ || !is_name_char(at(pos_ + word.size()));
}

std::string_view Reader::read_name() {
    const std::size_t start = pos_;
    while (pos_ < n_ && is_name_char(at(pos_)))
        ++pos_;
    return text_.substr(start, pos_ - start);
}

void Reader::count_value() {
    if (++values_ > limits_.max_values) {
        throw_parse_fail("the file holds more than " + std::to_string(limits_.max_values) + " values");
    }
}

std::vector<LuaAssignment> Reader::parse_assignments() {
    std::vector<LuaAssignment> out;
    // Copies: the text behind the reader may be given back while the value is read.
    std::unordered_set<std::string> names;
    for (;;) {
        skip_blanks();
        if (at_end()) return out;
        if (!is_name_start(at(pos_))) throw_parse_fail("only \"Name = value\" lines are accepted");
        const std::size_t start = pos_;
        std::string name(read_name());
        skip_blanks();
        if (at_end() || at(pos_) != '=' || (pos_ + 1 < n_ && at(pos_ + 1) == '=')) {
            throw_parse_fail("expected = after " + name + " (code is not accepted)");
        }
        ++pos_;
        skip_blanks();
        Value value = parse_value(0);
        std::size_t end = pos_;
        skip_blanks();
        if (!at_end() && at(pos_) == ';') {
            ++pos_;
            end = pos_;
            skip_blanks();
        }
        if (!at_end() && !is_name_start(at(pos_))) throw_parse_fail("unexpected text after a value");
        if (names.count(name) != 0) throw_parse_fail("table " + name + " is written twice");
        names.insert(name);
        out.push_back(LuaAssignment{std::move(name), std::move(value), start, end});
    }
}

Value Reader::parse_value(int depth) {
    skip_blanks();
    if (at_end()) throw_parse_fail("a value is missing");
    count_value();
    const unsigned char c = at(pos_);
    if (c == '"' || c == '\'') return lex_string();
    if (c == '{') {
        if (depth >= lua_max_nesting) throw_parse_fail("tables are nested too deep");
        return parse_table(depth + 1);
    }
    if (is_digit(c) || c == '.') return lex_number();
    if (c == '-') {
        if (pos_ + 1 < n_) {
            const unsigned char next = at(pos_ + 1);
            if (next == '.' || is_digit(next) || next == 'i' || next == 'n') return lex_number();
        }
        throw_parse_fail("unexpected '-'");
    }
    if (is_name_start(c)) {
        switch (c) {
            case 't':
                if (match_keyword("true")) {
                    pos_ += 4;
                    return Value(true);
                }
                break;
            case 'f':
                if (match_keyword("false")) {
                    pos_ += 5;
                    return Value(false);
                }
                break;
            case 'n':
                if (match_keyword("nil")) {
                    pos_ += 3;
                    return Value();
                }
                if (match_keyword("nan")) return lex_number();
                break;
            case 'i':
                if (match_keyword("inf")) return lex_number();
                break;
        }
        throw_parse_fail("a name used as a value (code is not accepted)");
    }
    // The byte is shown escaped when it is a control byte or not text at all.
    throw_parse_fail("unexpected '" + escape_control_bytes(std::string(1, static_cast<char>(c))) + "'");
}

Value Reader::parse_table(int depth) {
    ++pos_;  // '{'
    TableBuilder::Frame frame = builder_.open(static_cast<std::size_t>(depth));
    double next_position = 1;
    for (;;) {
        drop_if_due();
        skip_blanks();
        if (at_end()) throw_parse_fail("unfinished table");
        const unsigned char c = at(pos_);
        if (c == '}') {
            ++pos_;
            return builder_.close(frame);
        }

        Value key;
        bool positional = false;
        if (c == '[') {
            const std::size_t key_start = pos_;
            ++pos_;
            skip_blanks();
            key = parse_value(depth);
            if (!key.is_number() && !key.is_string()) {
                pos_ = key_start;
                throw_parse_fail("a table key must be a string or a number");
            }
            skip_blanks();
            if (at_end() || at(pos_) != ']') throw_parse_fail("expected ]");
            ++pos_;
            skip_blanks();
            if (at_end() || at(pos_) != '=' || (pos_ + 1 < n_ && at(pos_ + 1) == '=')) {
                throw_parse_fail("expected =");
            }
            ++pos_;
        } else if (is_name_start(c)) {
            const std::size_t name_start = pos_;
            const std::string_view name = read_name();
            // Only plain blanks may stand between a name key and its '='; a comment there makes
            // the name a positional value.
            std::size_t p = pos_;
            while (p < n_ && is_blank(at(p)))
                ++p;
            if (p < n_ && at(p) == '=' && !(p + 1 < n_ && at(p + 1) == '=')) {
                pos_ = p + 1;
                key = Value(name);
                count_value();
            } else {
                pos_ = name_start;
                positional = true;
            }
        } else {
            positional = true;
        }
        if (positional) {
            key = Value(next_position);
            next_position += 1;
        }

        Value value = parse_value(depth);
        if (!builder_.set(frame, std::move(key), std::move(value), positional, limits_.max_table_entries)) {
            throw_parse_fail("a table has more than " + std::to_string(limits_.max_table_entries) + " entries");
        }

        skip_blanks();
        if (at_end()) throw_parse_fail("expected , or }");
        const unsigned char sep = at(pos_);
        if (sep == ',' || sep == ';') {
            ++pos_;
        } else if (sep != '}') {
            throw_parse_fail("expected , or }");
        }
    }
}

Value Reader::lex_string() {
    const unsigned char quote = at(pos_);
    ++pos_;
    const std::size_t first = pos_;
    const std::uint64_t max = limits_.max_string_bytes;
    std::uint64_t length = 0;
    bool escaped = false;
    for (;;) {
        const std::size_t i = find_string_stop(text_.data(), pos_, n_, quote);
        const std::size_t run = i - pos_;
        if (length + run > max) {
            pos_ += static_cast<std::size_t>(max - length) + 1;
            throw_parse_fail("a string is longer than " + std::to_string(max) + " bytes");
        }
        if (escaped) scratch_.append(text_.data() + pos_, run);
        length += run;
        pos_ = i;
        if (at_end()) throw_parse_fail("unfinished string");
        const unsigned char c = at(pos_);
        if (c == quote) {
            ++pos_;
            return make_string(escaped ? std::string_view(scratch_) : text_.substr(first, length));
        }
        if (c == '\n') throw_parse_fail("a string runs over the end of the line");

        if (!escaped) {
            scratch_.assign(text_.data() + first, length);
            escaped = true;
        }
        const std::size_t backslash = pos_;
        ++pos_;
        if (at_end()) {
            pos_ = backslash;
            throw_parse_fail("unfinished string");
        }
        const unsigned char e = at(pos_);
        unsigned char byte = 0;
        switch (e) {
            case '\n':
            case 'n':
                byte = '\n';
                ++pos_;
                break;
            case '\r':
                byte = '\n';
                ++pos_;
                if (pos_ < n_ && at(pos_) == '\n') ++pos_;
                break;
            case '"':
            case '\'':
            case '\\':
                byte = e;
                ++pos_;
                break;
            case 'a':
                byte = 7;
                ++pos_;
                break;
            case 'b':
                byte = 8;
                ++pos_;
                break;
            case 'f':
                byte = 12;
                ++pos_;
                break;
            case 'r':
                byte = 13;
                ++pos_;
                break;
            case 't':
                byte = 9;
                ++pos_;
                break;
            case 'v':
                byte = 11;
                ++pos_;
                break;
            default: {
                if (!is_digit(e)) {
                    pos_ = backslash;
                    throw_parse_fail("bad escape");
                }
                int code = 0;
                for (int digits = 0; digits < 3 && pos_ < n_ && is_digit(at(pos_)); ++digits, ++pos_) {
                    code = code * 10 + (at(pos_) - '0');
                }
                if (code > 255) {
                    pos_ = backslash;
                    throw_parse_fail("bad escape");
                }
                byte = static_cast<unsigned char>(code);
            }
        }
        scratch_.push_back(static_cast<char>(byte));
        if (++length > max) throw_parse_fail("a string is longer than " + std::to_string(max) + " bytes");
    }
}

Value Reader::lex_number() {
    const std::size_t start = pos_;
    bool negative = false;
    if (at(pos_) == '-') {
        negative = true;
        ++pos_;
    }
    double value = 0;
    const unsigned char first = pos_ < n_ ? at(pos_) : 0;
    if ((first == 'i' && match_keyword("inf")) || (first == 'n' && match_keyword("nan"))) {
        pos_ += 3;
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (pos_ + 1 < n_ && at(pos_) == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X')) {
        pos_ += 2;
        const std::size_t digits = pos_;
        for (int d; pos_ < n_ && (d = hex_digit(at(pos_))) >= 0; ++pos_)
            value = value * 16 + d;
        if (pos_ == digits) throw_parse_fail("bad number");
    } else {
        // The digits are gathered into a whole mantissa while they are scanned; most numbers are
        // then one exact operation, and only long or far-scaled ones go through the full
        // conversion of the text.
        // A local cursor keeps the digit loops in registers; pos_ is set before any refusal.
        const char* t = text_.data();
        const std::size_t digits_start = pos_;
        std::size_t p = pos_;
        std::uint64_t mantissa = 0;
        while (p < n_ && is_digit(static_cast<unsigned char>(t[p]))) {
            mantissa = mantissa * 10 + static_cast<unsigned char>(t[p] - '0');  // wraps past 19 digits, then unused
            ++p;
        }
        const std::size_t whole_digits = p - digits_start;
        std::size_t fraction_digits = 0;
        if (p < n_ && t[p] == '.') {
            ++p;
            const std::size_t fraction_start = p;
            while (p < n_ && is_digit(static_cast<unsigned char>(t[p]))) {
                mantissa = mantissa * 10 + static_cast<unsigned char>(t[p] - '0');
                ++p;
            }
            fraction_digits = p - fraction_start;
        }
        pos_ = p;
        if (whole_digits + fraction_digits == 0) throw_parse_fail("unexpected character");
        bool negative_exponent = false;
        std::int64_t exponent = 0;
        if (p < n_ && (t[p] == 'e' || t[p] == 'E')) {
            ++p;
            if (p < n_ && (t[p] == '+' || t[p] == '-')) {
                negative_exponent = t[p] == '-';
                ++p;
            }
            const std::size_t exponent_start = p;
            while (p < n_ && is_digit(static_cast<unsigned char>(t[p]))) {
                if (exponent < exponent_cap) exponent = exponent * 10 + (t[p] - '0');
                ++p;
            }
            pos_ = p;
            if (p == exponent_start) throw_parse_fail("bad number");
            if (negative_exponent) exponent = -exponent;
        }
        const std::int64_t scale = exponent - static_cast<std::int64_t>(fraction_digits);
        if (whole_digits + fraction_digits <= max_exact_digits && scale >= -max_exact_power &&
            scale <= max_exact_power) {
            // Both the mantissa (below 2^53) and the power of ten are exact doubles, so one
            // multiplication or division rounds once: the double the full conversion gives.
            value = static_cast<double>(mantissa);
            if (scale > 0) value *= exact_powers_of_ten[scale];
            if (scale < 0) value /= exact_powers_of_ten[-scale];
        } else {
            switch (read_decimal(text_.substr(digits_start, pos_ - digits_start), value)) {
                case DecimalRead::ok:
                    break;
                case DecimalRead::out_of_range:
                    value = negative_exponent ? 0.0 : std::numeric_limits<double>::infinity();
                    break;
                case DecimalRead::invalid:
                    pos_ = start;
                    throw_parse_fail("bad number");
            }
        }
    }
    if (pos_ < n_ && (is_name_char(at(pos_)) || at(pos_) == '.')) {
        pos_ = start;
        throw_parse_fail("bad number");
    }
    if (negative) value = -value;
    if (!std::isfinite(value)) return Value();
    return Value(value);
}

}  // namespace

namespace {

LuaParseResult parse_with(std::string_view text, const LuaLimits& limits, ReadBuffer* drop_behind) {
    LuaParseResult result;
    ValueArenaScope arena(text.size() >= arena_text_threshold);
    try {
        Reader reader(text, limits, drop_behind);
        result.assignments = reader.parse_assignments();
    } catch (Fail& fail) {
        result.assignments.clear();
        result.error = LuaParseError{std::move(fail.message), fail.position};
    }
    return result;
}

}  // namespace

LuaParseResult parse_lua_text(std::string_view text, const LuaLimits& limits) {
    return parse_with(text, limits, nullptr);
}

LuaParseResult parse_lua_text_once(ReadBuffer& text, const LuaLimits& limits) {
    return parse_with(text.view(), limits, &text);
}

const LuaAssignment* find_assignment(const std::vector<LuaAssignment>& assignments, std::string_view name) {
    for (const LuaAssignment& assignment : assignments) {
        if (assignment.name == name) return &assignment;
    }
    return nullptr;
}

}  // namespace lw
