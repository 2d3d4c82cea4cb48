#pragma once

// How Wine finds a name in a folder for the game: the exact name first, else a name that differs
// from it only in ASCII letter case. A Linux folder can hold several names that differ only in
// case, and Wine's pick among them follows the order the system lists them in; here the first of
// them by bytes is taken, so every lookup of one name finds the same entry whatever that order.

#include <string>
#include <string_view>
#include <vector>

#include "core/base/ascii_case.h"

namespace lw {

// The entry of `names` that stands for `wanted`, in any order of `names`; null when none does.
inline const std::string* wine_name_match(const std::vector<std::string>& names, std::string_view wanted) {
    const std::string* found = nullptr;
    for (const std::string& name : names) {
        if (name == wanted) return &name;
        if (same_ignoring_ascii_case(name, wanted) && (found == nullptr || name < *found)) found = &name;
    }
    return found;
}

}  // namespace lw
