#pragma once

// Helpers for the '/' paths handed to IFileSystem.

#include <string>
#include <string_view>

namespace lw {

// Exactly one '/' between the parts: trailing '/' of the first and leading '/' of the second are
// dropped ('\' is an ordinary byte). join_path("", "x") is "/x"; join_path("a", "") is "a/".
std::string join_path(std::string_view first, std::string_view second);
std::string join_path3(std::string_view first, std::string_view second, std::string_view third);

// The part before the last '/'; empty when there is none.
std::string parent_path(std::string_view path);

// One safe path component: not empty, not "." or "..", no byte below 0x20, no '/', ':' or '\'.
bool is_plain_name(std::string_view name);

}  // namespace lw
