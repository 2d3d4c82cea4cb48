#pragma once

// "Tickets.lua" in the plans add-on of one game flavour: the tickets of that flavour for the suite
// to show in the game. The file is rewritten only when its text changes, always through a
// temporary sibling and a rename, and read back afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "core/addon/tickets_file.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace lw {

// The result of writing one data file of the plans add-on.
struct AddonFileOutcome {
    // 0 the file is current; 1 the text is not plain data; 2, 3, 5 from the add-on's making; 5 the
    // replacement failed; 6 the file is in place but did not read back the same.
    int code = 0;
    // One short lower-case sentence.
    std::string message;
    // The file's path once it was reached; empty otherwise.
    std::string path;
    // The file was written by this call.
    bool written = false;

    bool operator==(const AddonFileOutcome&) const = default;
};

// `tickets`: that flavour's tickets (tickets_of_flavour); `stamp`: the ticket list's stamp.
AddonFileOutcome write_tickets_file(IFileSystem& fs, const WowFlavor& flavour, const std::vector<TicketPair>& tickets,
                                    std::string_view stamp);

}  // namespace lw
