#include "prices/settings/realm_names.h"

#include <algorithm>

#include "core/base/ascii_case.h"

namespace lw {

std::string realm_key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '\'' || c == '-') continue;
        key += ascii_lower(c);
    }
    return key;
}

std::string realm_of_name(std::string_view name, std::string_view realm) {
    // Any inner '-' (one with a byte on each side) marks a name that carries its realm; the realm
    // then starts after the first '-', even when that one is not the inner one ("-A-B" gives "A-B").
    if (name.size() >= 3 && name.substr(1, name.size() - 2).find('-') != std::string_view::npos)
        return std::string(name.substr(name.find('-') + 1));
    const bool only_digits = std::all_of(realm.begin(), realm.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (realm.empty() || only_digits) return {};
    return std::string(realm);
}

}  // namespace lw
