/*
 * Turns the command line into one action and a dry-run flag, then turns an answering action into
 * the program's exit code. Reading has no side effects; the start-at-login entry is queried or
 * changed only in answer_option.
 */
#include "helper/run/options.h"

#include <cstring>
#include <string_view>

#include "core/base/login_start.h"

namespace helper {

HelperOptions read_options(int argc, const char* const* argv) {
    HelperOptions options;
    for (int i = 1; i < argc; ++i) {
        // A null argument reads as empty text, matches no option and so gives the unknown action.
        const std::string_view option = argv[i] != nullptr ? argv[i] : "";
        if (option == "--dry-run") {
            options.dry_run = true;
            continue;
        }
        // The start-at-login entry starts the helper with it.
        if (option == "--background") continue;
        if (option == "--status") {
            options.action = HelperAction::status;
        } else if (option == "--register") {
            options.action = HelperAction::register_;
        } else if (option == "--unregister") {
            options.action = HelperAction::unregister;
        } else {
            options.action = HelperAction::unknown;
        }
        // The order counts: "--dry-run --status" sets dry_run, "--status --dry-run" leaves it
        // false.
        break;
    }
    return options;
}

int answer_option(HelperAction action, const lw::MachineRoots& roots) {
    char message[512];
    std::memset(message, 0, sizeof message);
    switch (action) {
        case HelperAction::status:
            return lw::login_start_status(roots);
        case HelperAction::register_:
            // Only -1 counts as failure; other results end with 0.
            return lw::login_start_register(roots, message, sizeof message) == -1 ? 1 : 0;
        case HelperAction::unregister:
            return lw::login_start_unregister(roots, message, sizeof message) == -1 ? 1 : 0;
        // run has no answer of its own and would give 64, so the caller has to handle it first.
        case HelperAction::run:
        case HelperAction::unknown:
            break;
    }
    return kUnknownOptionExit;
}

}  // namespace helper
