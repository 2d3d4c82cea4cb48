#pragma once

// The plans already in a game's plan file: as values for the senders, and as rows for the list
// the send page shows.

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace hub {

struct PlanListRow {
    std::string id;
    std::string type;
    std::string title;
    std::string character;
    std::string realm;
    std::string kind_label;
    std::string character_label;
    std::string summary;
    lw::Value plan;  // the plan itself, for the caller to keep
};

struct PlanListView {
    bool found = false;       // the game's flavour folder is in the game folder
    bool file_there = false;  // a plan file exists there
    bool readable = true;     // false when the file is there but is not a plan file
    std::string text;         // why there are no rows, or empty
    std::vector<PlanListRow> rows;
};

// The entries 1, 2, 3 ... of the table's `plans` list up to the first missing one, whatever
// their kind; empty when there is no such list.
std::vector<lw::Value> plans_of_file(const lw::Value& table);
// Whether `added` takes the place of `kept` when it is sent: the same kind for the same character
// and realm (exact bytes), and a leveling guide in both, or the same profession. A character has
// one leveling slot whatever the guide.
bool same_plan_slot(const lw::Value& added, const lw::Value& kept);
// No busy check: a file that cannot be read whole just now shows as unreadable.
PlanListView read_plan_list(lw::IFileSystem& fs, const lw::WowInstall& install, int game);

}  // namespace hub
