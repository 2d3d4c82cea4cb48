#include "core/luatext/lua_printer.h"

#include <cmath>
#include <cstdint>

#include "core/text/number_text.h"

namespace lw {

std::string print_assignment(std::string_view name, const Value& value) {
    std::string out(name);
    out += " = ";
    print_value(out, value, 0);
    return out;
}

void print_value(std::string& out, const Value& value, int depth) {
    switch (value.kind()) {
        case Kind::nil:
            out += "nil";
            return;
        case Kind::boolean:
            out += value.as_bool() ? "true" : "false";
            return;
        case Kind::number:
            print_number(out, value.as_number());
            return;
        case Kind::string:
            quote_lua_string(out, value.as_string());
            return;
        case Kind::table:
            break;
    }
    const Table& table = *value.as_table();
    if (table.entries.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (const Entry& entry : table.entries) {
        string_append_fill(out, static_cast<std::size_t>(depth) + 1, '\t');
        out += '[';
        if (entry.first.is_string()) {
            quote_lua_string(out, entry.first.as_string());
        } else {
            print_number(out, entry.first.as_number());
        }
        out += "] = ";
        print_value(out, entry.second, depth + 1);
        out += ",\n";
    }
    string_append_fill(out, static_cast<std::size_t>(depth), '\t');
    out += '}';
}

void print_number(std::string& out, double x) {
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        append_integer(out, static_cast<std::int64_t>(x));
        return;
    }
    // The conversion ignores the locale, so no decimal comma can reach a file.
    append_general(out, x, 17);
}

void quote_lua_string(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t run = 0;  // plain bytes not yet copied
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c != 127 && c != '"' && c != '\\') continue;
        out.append(bytes.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default: {
                // Always three digits, so a digit that follows is not read as part of the escape.
                const char escape[4] = {'\\', static_cast<char>('0' + c / 100), static_cast<char>('0' + c / 10 % 10),
                                        static_cast<char>('0' + c % 10)};
                out.append(escape, 4);
            }
        }
    }
    out.append(bytes.data() + run, bytes.size() - run);
    out += '"';
}

void string_append_fill(std::string& out, std::size_t count, char byte) { out.append(count, byte); }

}  // namespace lw
