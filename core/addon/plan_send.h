#pragma once

// Sending plans: puts exactly the set of plans given into "Plans.lua" of one flavour's plans
// add-on, replacing the file whole, and reads that file back for the pages that list, add or
// remove plans. Keeping, replacing and removing plans is the callers' work: they read the file,
// change the set and send the whole set.

#include <string>
#include <string_view>
#include <vector>

#include "core/addon/plan_file.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace lw {

struct PlanSendOutcome {
    // 0 sent, 1 refused, 2 not a Classic Era or WoW Forever flavour folder, 3 no Interface/AddOns,
    // 5 a write failed, 6 written but read back different. There is no 4.
    int code = 0;
    std::string message;
    std::vector<PlanProblem> problems;  // empty unless code is 1
    std::vector<std::string> notes;     // remarks that do not stop the send
    std::string addon_folder;           // empty for codes 2 and 3
    std::string plan_file;              // empty for codes 2 and 3
    std::string checksum;               // set once the text passed its check in memory
};

struct PlanFileRead {
    bool exists = false;  // Plans.lua is a regular file
    bool ok = false;      // read and passed the plan file check
    std::string message;
    Value table = Value(make_table());  // the CorvaneSuitePlans table when ok, else empty
};

// `stamp` is the clock's stamp of the send (at most 32 bytes of plain text). Holds the add-on's
// guard while it writes.
PlanSendOutcome send_plans(IFileSystem& fs, const WowFlavor& flavour, const std::vector<Value>& plans,
                           std::string_view stamp);
PlanFileRead read_plan_file(IFileSystem& fs, const WowFlavor& flavour);
struct QuestDataRead {
    QuestIds ids;         // absent when the add-on's quest file is missing or could not be read
    std::string problem;  // why a quest file that is there could not be read; empty otherwise
};

// The quest ids of the suite's quest data add-on in that flavour folder; absent when it is not
// installed or its file cannot be read.
QuestIds read_quest_ids(IFileSystem& fs, const WowFlavor& flavour);
// The same, telling a quest file that is missing from one that is there and could not be read.
QuestDataRead read_quest_data(IFileSystem& fs, const WowFlavor& flavour);
// The ids of the lines "T[<1 to 12 digits>]..."; the file is not read as Lua.
std::set<std::int64_t> parse_quest_ids(std::string_view text);

}  // namespace lw
