#include "core/base/wine_registry.h"

#include <algorithm>

#include "core/base/ascii_case.h"
#include "core/base/lines.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/utf8.h"
#include "core/base/wine_paths.h"

namespace lw {
namespace {

// system.reg of a prefix with many programs runs to a few megabytes; anything beyond this is not
// a registry file.
constexpr std::size_t kMaxRegistryFile = 256u * 1024 * 1024;

bool same_ignoring_case(std::string_view a, std::string_view b) { return same_ignoring_ascii_case(a, b); }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes Wine's escapes up to the closing quote (or `end` when `end` is not '"'). Wine writes
// characters outside ASCII as \x followed by up to four hex digits of a UTF-16 unit. Sets `pos`
// after the closing character; nullopt when it is missing.
std::optional<std::string> unescape(std::string_view text, std::size_t& pos, char end) {
    std::string out;
    char16_t high = 0;
    const auto flush_high = [&] {
        if (high != 0) append_utf8(out, 0xFFFD);
        high = 0;
    };
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == end) {
            flush_high();
            return out;
        }
        if (c != '\\' || pos >= text.size()) {
            flush_high();
            out += c;
            continue;
        }
        const char e = text[pos++];
        if (e == 'x') {
            unsigned unit = 0;
            int digits = 0;
            while (digits < 4 && pos < text.size() && hex_digit(text[pos]) >= 0) {
                unit = unit * 16 + static_cast<unsigned>(hex_digit(text[pos++]));
                ++digits;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                flush_high();
                high = static_cast<char16_t>(unit);
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (high != 0) {
                    append_utf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                    high = 0;
                } else {
                    append_utf8(out, 0xFFFD);
                }
            } else {
                flush_high();
                append_utf8(out, unit);
            }
            continue;
        }
        flush_high();
        if (e >= '0' && e <= '7') {
            unsigned unit = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++k) {
                unit = unit * 8 + static_cast<unsigned>(text[pos++] - '0');
            }
            append_utf8(out, unit);
            continue;
        }
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'e':
                out += '\x1b';
                break;
            default:
                out += e;
                break;  // \\ and \" and anything unknown stand for themselves
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> registry_string(std::string_view text, std::string_view key, std::string_view value) {
    bool in_key = false;
    LineReader lines(text);
    for (std::string_view raw; lines.next(raw);) {
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // "[Software\\Wow6432Node\\...] 1700000000": the name ends at the last ']'.
            const std::size_t close = line.rfind(']');
            in_key = false;
            if (close == std::string_view::npos || close == 0) continue;
            std::string inner(line.substr(1, close - 1));
            inner += '\0';
            std::size_t pos = 0;
            const auto name = unescape(inner, pos, '\0');
            in_key = name.has_value() && same_ignoring_case(*name, key);
            continue;
        }
        if (!in_key) continue;
        std::size_t pos = 0;
        std::string name;
        if (line.front() == '@') {
            pos = 1;  // the key's default value, which has no name
        } else if (line.front() == '"') {
            pos = 1;
            const auto read = unescape(line, pos, '"');
            if (!read) continue;
            name = *read;
        } else {
            continue;
        }
        if (!same_ignoring_case(name, value)) continue;
        if (pos >= line.size() || line[pos] != '=') return std::nullopt;
        ++pos;
        // Only a plain string: str(2): (expandable), hex(...) and dword: are other types.
        if (pos >= line.size() || line[pos] != '"') return std::nullopt;
        ++pos;
        return unescape(line, pos, '"');
    }
    return std::nullopt;
}

std::vector<std::string> registry_install_folders(const std::string& prefix) {
    static constexpr std::string_view keys[] = {
        "SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft",
        "SOFTWARE\\Blizzard Entertainment\\World of Warcraft",
    };
    std::vector<std::string> folders;
    std::string text;
    if (!io::read_prefix(join_path(prefix, "system.reg"), text, kMaxRegistryFile) || text.size() > kMaxRegistryFile) {
        return folders;
    }
    for (const std::string_view key : keys) {
        const auto path = registry_string(text, key, "InstallPath");
        if (!path || path->empty()) continue;
        std::string mapped = windows_path_in_prefix(prefix, *path);
        if (!mapped.empty()) folders.push_back(std::move(mapped));
    }
    return folders;
}

}  // namespace lw
