#pragma once

// Windows paths (from the registry, the launcher's file, a Wine process's command line) turned
// into folders of a Wine prefix. Wine answers file names without regard to letter case, and the
// game and its launcher write paths in whatever case they like, so every component is matched
// the same way here.

#include <string>
#include <string_view>

namespace lw {

// `base` followed by the '/'- or '\'-separated components of `relative`, each matched to an
// existing entry the way Wine matches it (wine_name_match: the exact name first, else one that
// differs only in ASCII case). From the first component that matches nothing on, the rest is kept
// as written: candidates need not exist, and a folder made there gets the exact names. The fixed
// names inside a game folder (Interface, AddOns, WTF, the suite's folders) are found this way too;
// code that works through an IFileSystem uses the overload in resolve_case.h.
std::string resolve_ignoring_case(std::string_view base, std::string_view relative);

// "X:\..." or "X:/..." through the prefix's dosdevices/x: link; empty when the text is not an
// absolute drive path or the prefix has no such drive.
std::string windows_path_in_prefix(std::string_view prefix, std::string_view windows_path);

// Whether a text begins with a drive letter, ':' and a separator.
bool is_drive_path(std::string_view text);

}  // namespace lw
