#include "ui/app/launch_args.h"

#include <string_view>

namespace hubui {
namespace {

// Nine digits at most, so that every accepted value fits a signed 32-bit id.
std::int32_t pid_value(std::string_view text) {
    if (text.empty() || text.size() > 9) return 0;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

LaunchArgs parse_launch_args(int argc, char** argv) {
    LaunchArgs args;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view arg = argv[i];
        if (arg == "--background") {
            args.background = true;
        } else if (arg == "--wow-pid") {
            if (i + 1 >= argc) continue;
            ++i;
            args.wow_pid = argv[i] != nullptr ? pid_value(argv[i]) : 0;
        }
    }
    return args;
}

}  // namespace hubui
