#pragma once

// Letter case of ASCII only. Game, registry and file names compare this way: bytes above 0x7F
// (UTF-8) are never changed, whatever the user's locale says.

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

inline bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

inline bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && same_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace lw
