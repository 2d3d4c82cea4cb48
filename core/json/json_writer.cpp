#include "core/json/json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/utf8.h"
#include "core/text/number_text.h"

namespace lw {

namespace {

enum : std::uint8_t { plain_byte = 0, escaped_byte = 1, high_byte = 2 };

// How each byte of a string is written: copied, escaped, or (from 128 up) checked as UTF-8.
constexpr std::array<std::uint8_t, 256> byte_classes = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 32; ++c) {
        classes[c] = escaped_byte;
    }
    classes['"'] = escaped_byte;
    classes['\\'] = escaped_byte;
    classes[127] = escaped_byte;
    for (int c = 128; c < 256; ++c) {
        classes[c] = high_byte;
    }
    return classes;
}();

constexpr char hex_digits[] = "0123456789abcdef";
// U+FFFD, written for each byte that does not start a well-formed sequence, so that the output is
// always valid UTF-8 and the servers never refuse a document over one damaged name.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

void json_escape_string(std::string& out, std::string_view bytes) {
    out.push_back('"');
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = i;
        while (run < n && byte_classes[static_cast<unsigned char>(bytes[run])] == plain_byte) {
            ++run;
        }
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i >= n) break;
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8_sequence_length(bytes, i);
            if (length > 0) {
                out.append(bytes.data() + i, length);
                i += length;
            } else {
                out.append(replacement_character);
                ++i;
            }
            continue;
        }
        switch (c) {
            case '\t':
                out.append("\\t");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex_digits[c >> 4], hex_digits[c & 15]};
                out.append(escape, sizeof escape);
            }
        }
        ++i;
    }
    out.push_back('"');
}

void append_json_number(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out.append("null");
        return;
    }
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        if (x == 0 && std::signbit(x)) {
            out.append("-0");
        } else {
            append_integer(out, static_cast<std::int64_t>(x));
        }
        return;
    }
    const std::size_t start = out.size();
    append_general(out, x, 15);
    std::string_view text(out);
    text.remove_prefix(start);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    double back = 0;
    if (read_decimal(text, back) == DecimalRead::ok && (negative ? -back : back) == x) return;
    out.resize(start);
    append_general(out, x, 17);
}

void append_key_text(std::string& out, const Value& key) {
    switch (key.kind()) {
        case Kind::string:
            out.append(key.as_string());
            break;
        case Kind::number:
            append_json_number(out, key.as_number());
            break;
        case Kind::boolean:
            out.append(key.as_bool() ? "true" : "false");
            break;
        default:
            break;
    }
}

// The common case of an array: its keys already stand in the order 1, 2, ..., n.
bool keys_in_sequence(const Entries& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Value& key = entries[i].first;
        if (!key.is_number() || key.as_number() != static_cast<double>(i + 1)) return false;
    }
    return true;
}

void write_array(std::string& out, const Table& table, int depth) {
    const Entries& entries = table.entries;
    out.push_back('[');
    if (keys_in_sequence(entries)) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) out.push_back(',');
            write_json(out, entries[i].second, depth + 1);
        }
    } else {
        std::vector<const Value*> in_order(entries.size());
        for (const Entry& entry : entries) {
            in_order[static_cast<std::size_t>(entry.first.as_number()) - 1] = &entry.second;
        }
        for (std::size_t i = 0; i < in_order.size(); ++i) {
            if (i > 0) out.push_back(',');
            write_json(out, *in_order[i], depth + 1);
        }
    }
    out.push_back(']');
}

void write_object(std::string& out, const Table& table, int depth) {
    struct Member {
        std::string_view key;
        const Value* value;
    };
    struct MadeKey {
        std::size_t member;
        std::size_t begin;
        std::size_t end;
    };
    const Entries& entries = table.entries;
    std::vector<Member> members;
    members.reserve(entries.size());
    // Texts of keys that are not strings, all in one buffer; the views into it are taken only
    // once it has stopped growing.
    std::string made_texts;
    std::vector<MadeKey> made_keys;
    for (const Entry& entry : entries) {
        if (entry.first.is_string()) {
            members.push_back({entry.first.as_string(), &entry.second});
            continue;
        }
        const std::size_t begin = made_texts.size();
        append_key_text(made_texts, entry.first);
        made_keys.push_back({members.size(), begin, made_texts.size()});
        members.push_back({{}, &entry.second});
    }
    const std::string_view made_view(made_texts);
    for (const MadeKey& made : made_keys) {
        members[made.member].key = made_view.substr(made.begin, made.end - made.begin);
    }

    // string_view compares as unsigned bytes, a prefix first.
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });

    out.push_back('{');
    bool first = true;
    for (const Member& member : members) {
        if (!first) out.push_back(',');
        first = false;
        json_escape_string(out, member.key);
        out.push_back(':');
        write_json(out, *member.value, depth + 1);
    }
    out.push_back('}');
}

}  // namespace

bool json_is_array(const Table& table) {
    const Entries& entries = table.entries;
    if (keys_in_sequence(entries)) return true;
    const std::size_t n = entries.size();
    std::vector<bool> seen(n, false);
    for (const Entry& entry : entries) {
        if (!entry.first.is_number()) return false;
        const double key = entry.first.as_number();
        // Written so that NaN fails too.
        if (!(key >= 1 && key <= static_cast<double>(n)) || key != std::trunc(key)) return false;
        const auto at = static_cast<std::size_t>(key) - 1;
        if (seen[at]) return false;
        seen[at] = true;
    }
    return true;
}

std::string json_number_text(double x) {
    std::string out;
    append_json_number(out, x);
    return out;
}

std::string scalar_text(const Value& value) {
    switch (value.kind()) {
        case Kind::boolean:
            return value.as_bool() ? "true" : "false";
        case Kind::number:
            return json_number_text(value.as_number());
        case Kind::string:
            return value.to_string();
        default:
            return {};
    }
}

bool json_flag_true(const Value& value, std::string_view key) {
    const Table* table = value.as_table();
    if (!table) return false;
    const Value* found = table_get(*table, key);
    return found && found->is_bool() && found->as_bool();
}

void write_json(std::string& out, const Value& value, int depth) {
    if (depth > json_max_write_depth) {
        out.append("null");
        return;
    }
    switch (value.kind()) {
        case Kind::nil:
            out.append("null");
            break;
        case Kind::boolean:
            out.append(value.as_bool() ? "true" : "false");
            break;
        case Kind::number:
            append_json_number(out, value.as_number());
            break;
        case Kind::string:
            json_escape_string(out, value.as_string());
            break;
        case Kind::table: {
            const Table& table = *value.as_table();
            if (json_is_array(table)) {
                write_array(out, table, depth);
            } else {
                write_object(out, table, depth);
            }
            break;
        }
    }
}

std::string json_text(const Value& value) {
    std::string out;
    write_json(out, value, 0);
    return out;
}

}  // namespace lw
