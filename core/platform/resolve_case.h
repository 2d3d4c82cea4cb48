#pragma once

// Fixed names inside a game folder, found through an IFileSystem the way the game finds them
// under Wine: "interface/addons" or "wtf/account" serve as well as the exact names.

#include <string>
#include <string_view>

#include "core/platform/file_system.h"

namespace lw {

// `base` followed by the '/'-separated components of `relative`, each matched to an existing
// entry by wine_name_match (the exact name first, else one that differs only in ASCII case; the
// first by bytes when several do). From the first component that matches nothing on, the rest is
// kept as written, so a file or folder made there gets the exact names, and only there. `base`
// itself is taken as it is.
std::string resolve_ignoring_case(IFileSystem& fs, std::string_view base, std::string_view relative);

}  // namespace lw
