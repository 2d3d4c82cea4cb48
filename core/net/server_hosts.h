#pragma once

// The host names behind the address rule are settings of the build (the CMake cache variables
// CORVANE_REPORT_HOST, CORVANE_PRICE_HOST, CORVANE_INSTALL_COUNT_HOST and CORVANE_ICON_HOST), so
// a build for other servers names them without a change to the code. The defaults are Corvane
// Zovor's own servers.

#include <array>
#include <string_view>

namespace lw {

std::string_view report_server_host();
std::string_view price_server_host();
std::string_view install_count_host();
// The game maker's image host for item icons (its regional variants are worked out from it).
std::string_view icon_host();

// The own servers in the order of the address rule: the report server, then the price server.
std::array<const char*, 2> own_server_hosts();
std::array<const char*, 1> install_count_hosts();

}  // namespace lw
