#include "core/addon/plan_send.h"

#include <string>

#include "core/addon/plans_addon.h"
#include "core/base/paths.h"
#include "core/luatext/lua_reader.h"
#include "core/platform/resolve_case.h"

namespace lw {
namespace {

constexpr std::string_view plans_table_name = "CorvaneSuitePlans";
constexpr std::string_view refused = "a plan was refused; nothing was written";

bool is_plain_stamp(std::string_view stamp) {
    if (stamp.size() > 32) return false;
    for (const char c : stamp) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return false;
    }
    return true;
}

// The text must read back as exactly the table that was checked, or the game would take plans
// other than those the user saw.
bool reads_back_as(const std::string& text, const Value& table) {
    const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    if (!parsed.ok() || parsed.assignments.size() != 1) return false;
    const LuaAssignment* assignment = find_assignment(parsed.assignments, plans_table_name);
    if (!assignment || !values_equal(assignment->value, table)) return false;
    return check_plan_file(assignment->value, nullptr, true).empty();
}

// Reads at most one byte past `limit`, so a longer file shows as longer.
bool read_capped(IFileSystem& fs, const std::string& path, std::string& out, std::size_t limit) {
    return fs.read_prefix(path, out, limit) && out.size() <= limit;
}

}  // namespace

std::set<std::int64_t> parse_quest_ids(std::string_view text) {
    std::set<std::int64_t> ids;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() <= 4 || line[0] != 'T' || line[1] != '[') continue;
        std::size_t digits = 0;
        std::int64_t id = 0;
        while (2 + digits < line.size() && digits <= 12 && line[2 + digits] >= '0' && line[2 + digits] <= '9') {
            id = id * 10 + (line[2 + digits] - '0');
            ++digits;
        }
        if (digits >= 1 && digits <= 12 && 2 + digits < line.size() && line[2 + digits] == ']') ids.insert(id);
    }
    return ids;
}

QuestDataRead read_quest_data(IFileSystem& fs, const WowFlavor& flavour) {
    QuestDataRead read;
    const std::string path =
        resolve_ignoring_case(fs, flavour.folder, "Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua");
    if (!fs.exists(path)) return read;
    if (!fs.is_file(path)) {
        read.problem = "it is not a regular file";
        return read;
    }
    // Capped like every other file of the add-ons: the ids are only a check, never worth holding
    // an outsized file in memory. A file over the cap is still there, and the send must say so.
    std::string text;
    if (!fs.read_prefix(path, text, plans_addon_max_read_bytes)) {
        read.problem = "the system did not let Corvane Hub read it";
        return read;
    }
    if (text.size() > plans_addon_max_read_bytes) {
        read.problem = "it is larger than " + std::to_string(plans_addon_max_read_bytes >> 20) +
                       " MiB, the most Corvane Hub reads";
        return read;
    }
    read.ids = parse_quest_ids(text);
    return read;
}

QuestIds read_quest_ids(IFileSystem& fs, const WowFlavor& flavour) { return read_quest_data(fs, flavour).ids; }

PlanFileRead read_plan_file(IFileSystem& fs, const WowFlavor& flavour) {
    PlanFileRead read;
    const std::string path = resolve_ignoring_case(fs, plans_addon_folder(fs, flavour), "Plans.lua");
    if (!fs.is_file(path)) {
        read.message = "no plan file there";
        return read;
    }
    read.exists = true;
    std::string text;
    if (!read_capped(fs, path, text, plans_addon_max_read_bytes)) {
        read.message = "the plan file could not be read (or is bigger than Corvane Hub reads)";
        return read;
    }
    LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    const LuaAssignment* assignment = parsed.ok() ? find_assignment(parsed.assignments, plans_table_name) : nullptr;
    if (!assignment || parsed.assignments.size() != 1 || !assignment->value.is_table()) {
        read.message = "the plan file is not one plain CorvaneSuitePlans table";
        return read;
    }
    const std::vector<PlanProblem> problems = check_plan_file(assignment->value, nullptr, true);
    if (!problems.empty()) {
        read.message = problems.front().message;
        return read;
    }
    read.ok = true;
    read.table = assignment->value;
    read.message = "ok";
    return read;
}

PlanSendOutcome send_plans(IFileSystem& fs, const WowFlavor& flavour, const std::vector<Value>& plans,
                           std::string_view stamp) {
    PlanSendOutcome outcome;
    if (!is_flavour_folder(fs, flavour)) {
        outcome.code = 2;
        outcome.message = "that is not a Classic Era or WoW Forever game folder";
        return outcome;
    }
    if (!fs.is_dir(resolve_ignoring_case(fs, flavour.folder, "Interface/AddOns"))) {
        outcome.code = 3;
        outcome.message = "that game folder has no Interface/AddOns folder";
        return outcome;
    }
    outcome.addon_folder = plans_addon_folder(fs, flavour);
    outcome.plan_file = resolve_ignoring_case(fs, outcome.addon_folder, "Plans.lua");

    std::vector<PlanProblem>& problems = outcome.problems;
    if (plans.size() > plan_file_max_plans) {
        problems.push_back({"", "more than " + std::to_string(plan_file_max_plans) + " plans in one send"});
    }
    if (!is_plain_stamp(stamp)) problems.push_back({"", "the version stamp is not plain text"});

    const QuestDataRead quest_data = read_quest_data(fs, flavour);
    const QuestIds& quest_ids = quest_data.ids;
    const std::string_view own_game = flavor_key(flavour.flavor);
    std::set<std::string> ids;
    for (const Value& plan : plans) {
        for (PlanProblem& problem : check_plan(plan, &quest_ids))
            problems.push_back(std::move(problem));
        const std::string id = string_field(plan, "id");
        if (!id.empty() && !ids.insert(id).second) problems.push_back({id, "two plans in the send have the same id"});
        const std::string game = string_field(plan, "flavor");
        if ((game == "era" || game == "forever") && game != own_game) {
            outcome.notes.push_back("plan " + id +
                                    " is for the other game; the game lists it here and does not take it on");
        }
    }
    if (!problems.empty()) {
        outcome.code = 1;
        outcome.message = std::string(refused);
        return outcome;
    }
    if (!quest_ids && quest_data.problem.empty()) {
        outcome.notes.push_back(
            "Corvane Zovor Quest Data is not installed in that game folder, so quest ids were not checked");
    } else if (!quest_ids) {
        outcome.notes.push_back("Corvane Zovor Quest Data's Quests.lua could not be read (" + quest_data.problem +
                                "), so quest ids were not checked");
    }

    const Value table = plan_file_table(plans, stamp);
    const std::string text = plan_file_text(table);
    if (!reads_back_as(text, table)) {
        problems.push_back({"", "the plans could not be written as plain data"});
        outcome.code = 1;
        outcome.message = std::string(refused);
        return outcome;
    }
    outcome.checksum = string_field(table, "checksum");

    const PlansAddonGuard guard(flavour);
    std::string message;
    const int code = write_plans_addon(fs, flavour, false, true, &outcome.addon_folder, &message);
    if (code != 0) {
        outcome.code = code;
        outcome.message = std::move(message);
        // The folder was there a moment ago; codes 2 and 3 name no add-on folder all the same.
        if (code != plans_addon_write_failed) {
            outcome.addon_folder.clear();
            outcome.plan_file.clear();
        }
        return outcome;
    }
    // Found again now that the add-on is complete: the folder may have been made just now.
    outcome.plan_file = resolve_ignoring_case(fs, outcome.addon_folder, "Plans.lua");
    // A file that already holds these bytes is left alone: a second send of the same plans with
    // the same stamp writes nothing.
    std::string before;
    const bool unchanged =
        fs.is_file(outcome.plan_file) && read_capped(fs, outcome.plan_file, before, text.size()) && before == text;
    if (!unchanged && !write_addon_file(fs, outcome.plan_file, text)) {
        outcome.code = 5;
        outcome.message = "the plan file could not be written; what was there is untouched";
        return outcome;
    }
    std::string back;
    if (read_capped(fs, outcome.plan_file, back, text.size()) && back == text) {
        outcome.code = 0;
        outcome.message = "sent";
    } else {
        outcome.code = 6;
        outcome.message = "the plan file is in place but did not read back the same";
    }
    return outcome;
}

}  // namespace lw
