#pragma once

#include <string_view>

namespace hub {

// The built-in talent lines as one text, each line ended by a newline; compiled in at build time.
std::string_view talent_lines_text();

}  // namespace hub
