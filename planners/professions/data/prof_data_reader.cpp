/*
 * Parses the profession data from Lua text and builds a ProfData from it, or returns one sentence
 * saying why it can't. The checks run from the outside in: syntax, root table, format, game,
 * planner numbers, then the professions. Entries of the wrong shape are skipped while reading, and
 * the pass over `order` afterwards refuses data that lacks a listed profession.
 */
#include "planners/professions/data/prof_data_reader.h"

#include <utility>

#include "planners/professions/data/prof_fields.h"
#include "planners/professions/data/prof_records.h"

namespace hub {
namespace {

ProfDataResult refused(std::string sentence) { return {std::nullopt, std::move(sentence)}; }

// Zero or negative values and an empty catch table are refused here, before they become part of a
// result.
bool numbers_usable(const PlannerNumbers& numbers) {
    return numbers.maxSegment >= 1 && numbers.reliability > 0 && numbers.secondsPerCraft > 0 &&
           !numbers.catchesPerPoint.empty();
}

bool known_kind(const std::string& kind) { return kind == "crafting" || kind == "gathering" || kind == "fishing"; }

}  // namespace

ProfDataResult read_profession_data(std::string_view text) {
    // `parsed` must outlive the reading below, because `root` and the pointers taken from it refer
    // into it.
    const lw::LuaParseResult parsed = lw::parse_lua_text(text, profession_text_limits);
    // The position would mean nothing to the user: the text is compiled in.
    if (!parsed.ok()) return refused("The profession data is not plain data: " + parsed.error->message);
    const lw::LuaAssignment* assignment = lw::find_assignment(parsed.assignments, "CorvaneHubProfessions");
    if (assignment == nullptr || !assignment->value.is_table())
        return refused("The profession data has no table of professions.");
    const lw::Value& root = assignment->value;

    // A missing format reads as 0 and is refused like a wrong one.
    if (int_field_or(root, "format", 0) != 1)
        return refused("The profession data is of a format this Corvane Hub does not read.");

    ProfData data;
    data.game = lw::string_field(root, "game");
    if (data.game != "era" && data.game != "forever")
        return refused("The profession data does not say which game it is for.");

    data.order = string_list(lw::value_at(root, "order"));
    for (std::string& name : string_list(lw::value_at(root, "secondary")))
        data.secondary.insert(std::move(name));

    const lw::Value* engine = lw::value_at(root, "engine");
    if (engine != nullptr && engine->is_table()) data.engine = read_planner_numbers(*engine);
    // Without an engine table, the defaults of PlannerNumbers face the same test.
    if (!numbers_usable(data.engine)) return refused("The profession data has no planner numbers.");

    const lw::Value* professions = lw::value_at(root, "professions");
    if (professions == nullptr || !professions->is_table()) return refused("The profession data has no professions.");
    for (const lw::Entry& entry : professions->as_table()->entries) {
        if (!entry.first.is_string() || !entry.second.is_table()) continue;
        std::string name = entry.first.to_string();
        // Read before the name is moved into the map on the next line.
        Profession profession = read_profession(name, entry.second);
        data.professions.insert_or_assign(std::move(name), std::move(profession));
    }

    if (data.order.empty()) return refused("The profession data names no professions.");
    // Only the names in `order` are checked, so a profession outside it is kept even without ranks
    // or with an unknown kind.
    for (const std::string& name : data.order) {
        const Profession* profession = data.find_profession(name);
        if (profession == nullptr || profession->ranks.empty() || !known_kind(profession->kind))
            return refused("The profession data has nothing for " + name + ".");
    }

    // Items are optional: without this table the read still succeeds.
    if (const lw::Value* items = lw::value_at(root, "items"); items != nullptr && items->is_table()) {
        for (const lw::Entry& entry : items->as_table()->entries) {
            if (!is_usable_number(&entry.first) || !entry.second.is_table()) continue;
            // Keys are rounded to whole ids; if two round to the same id, the later entry wins.
            data.items.insert_or_assign(rounded_int64(entry.first.as_number()), read_item(entry.second));
        }
    }
    return {std::move(data), std::string()};
}

}  // namespace hub
