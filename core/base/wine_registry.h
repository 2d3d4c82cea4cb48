#pragma once

// A read-only reader of the registry files Wine keeps in a prefix (system.reg holds the machine
// keys). Key and value names compare without regard to letter case, as on Windows: Wine writes
// "Wow6432Node" where Windows programs say "WOW6432Node".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// The plain string value (REG_SZ) `value` of `key` (relative to the file's root, '\' between
// components) in a registry file's text; empty when the key or value is missing or holds
// another type. Wine's escapes are undone and the text is given as UTF-8.
std::optional<std::string> registry_string(std::string_view file_text, std::string_view key, std::string_view value);

// The game's InstallPath from the prefix's system.reg, for the 64-bit view's key and then the
// plain key, each mapped through the prefix's drives; values that do not read are left out.
std::vector<std::string> registry_install_folders(const std::string& prefix);

}  // namespace lw
