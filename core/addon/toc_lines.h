#pragma once

// Lines of an add-on's TOC file, read as the game reads them: split at line feeds, a carriage
// return before the line feed kept as part of its line, "##" lines carrying a key and a value.
// The installer, the scan of installed add-ons and the plans add-on all read TOC files through
// these, so they agree on what a TOC says.

#include <string>
#include <string_view>

namespace lw {

// The version of the first "## Version:" line (the first such line decides, even when empty).
void scan_toc_version(std::string_view toc, std::string& out);
std::string toc_version_text(std::string_view toc);
// Sets `out` to true when a line says "## X-Corvane-StandIn: 1"; never sets it to false.
void scan_toc_stand_in(std::string_view toc, bool& out);
bool toc_stand_in(std::string_view toc);
// True when a line of its own, apart from its carriage return, is exactly `name`: the TOC names
// that file for the game to load.
bool toc_lists_file(std::string_view toc, std::string_view name);

}  // namespace lw
