#pragma once

// What Corvane Hub is told when it starts: background mode, and the game's process id that the
// login helper hands on.

#include <cstdint>

namespace hubui {

struct LaunchArgs {
    bool background = false;  // "--background" was given
    // From "--wow-pid": 1 to 999999999; 0 when absent or not a valid id.
    std::int32_t wow_pid = 0;

    bool operator==(const LaunchArgs&) const = default;
};

// Reads argv from index 1 on. "--wow-pid" takes the next argument as its value (so that argument
// is never read as a switch); the value counts only when it is 1 to 9 ASCII digits and not 0, else
// the pid becomes 0. A later "--wow-pid" overwrites an earlier one; one with no argument after it
// changes nothing. Anything else, "--wow-pid=5" included, is skipped.
LaunchArgs parse_launch_args(int argc, char** argv);

}  // namespace hubui
