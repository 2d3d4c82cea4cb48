#pragma once

#include <cstdlib>
#include <string_view>

namespace lw::test {

// CI services set CI=true; anything but empty, "0" or "false" counts. Under CI a test that needs
// something the test command installs fails when it is missing instead of skipping.
inline bool running_under_ci() {
    const char* ci = std::getenv("CI");
    if (ci == nullptr) return false;
    const std::string_view value = ci;
    return !value.empty() && value != "0" && value != "false";
}

}  // namespace lw::test
