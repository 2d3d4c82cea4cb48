#include "core/net/server_hosts.h"

// Made by CMake in the build folder, so changing a host rebuilds this file alone.
#include "server_hosts_setting.h"

namespace lw {

std::string_view report_server_host() { return CORVANE_REPORT_HOST_NAME; }
std::string_view price_server_host() { return CORVANE_PRICE_HOST_NAME; }
std::string_view install_count_host() { return CORVANE_INSTALL_COUNT_HOST_NAME; }
std::string_view icon_host() { return CORVANE_ICON_HOST_NAME; }

std::array<const char*, 2> own_server_hosts() { return {CORVANE_REPORT_HOST_NAME, CORVANE_PRICE_HOST_NAME}; }
std::array<const char*, 1> install_count_hosts() { return {CORVANE_INSTALL_COUNT_HOST_NAME}; }

}  // namespace lw
