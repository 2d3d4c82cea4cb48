#pragma once

// The helper's command line. Read left to right after the program's name: "--dry-run" and
// "--background" go on to the next option; the first other option decides and nothing after it
// is read.

#include "core/base/machine_roots.h"

namespace helper {

enum class HelperAction {
    run,         // no deciding option: wait for the game
    status,      // "--status"
    register_,   // "--register"
    unregister,  // "--unregister"
    unknown,     // anything else
};

struct HelperOptions {
    HelperAction action = HelperAction::run;
    bool dry_run = false;
};

HelperOptions read_options(int argc, const char* const* argv);

// The exit code of an answering option: the start-at-login state for "--status" (0 off, 1 on,
// 3 turned off by the user in the desktop's settings, 4 not available); 1 when "--register" or
// "--unregister" fails, else 0 (also when the user turned the entry off, which registering does
// not override); 64 for an unknown option. Their messages are not shown anywhere.
int answer_option(HelperAction action, const lw::MachineRoots& roots);

inline constexpr int kUnknownOptionExit = 64;

}  // namespace helper
