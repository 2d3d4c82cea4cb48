/*
 * Reads a game's plan file into values and display rows, and decides when two plans compete for
 * one slot. read_plan_list finds the flavour folder, reads the file and turns each entry from
 * plans_of_file into a row. A missing game or an unreadable file ends early with a text and no
 * rows.
 */
#include "planners/plans/plan_list.h"

#include "core/addon/plan_send.h"
#include "planners/plans/plan_file_access.h"
#include "planners/plans/plan_texts.h"

namespace hub {

std::vector<lw::Value> plans_of_file(const lw::Value& table) {
    std::vector<lw::Value> plans;
    const lw::Value* list = lw::table_field_table(table, "plans");
    if (!list) return plans;
    // The next index is the count so far plus one: entries 1, 2 and 4 give two plans, because the
    // walk stops at 3.
    while (const lw::Value* plan = lw::table_get_index(*list->as_table(), static_cast<double>(plans.size() + 1))) {
        plans.push_back(*plan);
    }
    return plans;
}

bool same_plan_slot(const lw::Value& added, const lw::Value& kept) {
    for (const char* key : {"type", "character", "realm"}) {
        if (lw::string_field(added, key) != lw::string_field(kept, key)) return false;
    }
    const std::string type = lw::string_field(added, "type");
    // The guides may differ; a leveling plan without a guide shares no slot.
    if (type == "leveling")
        return !lw::string_field(added, "guide").empty() && !lw::string_field(kept, "guide").empty();
    if (type == "profession") {
        const std::string profession = lw::string_field(added, "profession");
        return !profession.empty() && profession == lw::string_field(kept, "profession");
    }
    return false;
}

PlanListView read_plan_list(lw::IFileSystem& fs, const lw::WowInstall& install, int game) {
    PlanListView view;
    const lw::WowFlavor* flavour = plan_flavour(install, game);
    if (!flavour) {
        view.text = game_not_found_text(game);
        return view;
    }
    view.found = true;
    const lw::PlanFileRead read = lw::read_plan_file(fs, *flavour);
    view.file_there = read.exists;
    if (read.exists && !read.ok) {
        view.readable = false;
        view.text = plan_file_unreadable_text(game);
        return view;
    }
    // With no plan file yet, the view stays readable, with no rows and no text.
    if (!read.ok) return view;
    for (lw::Value& plan : plans_of_file(read.table)) {
        PlanListRow row;
        row.id = lw::string_field(plan, "id");
        row.type = lw::string_field(plan, "type");
        row.title = lw::string_field(plan, "title");
        row.character = lw::string_field(plan, "character");
        row.realm = lw::string_field(plan, "realm");
        row.kind_label = plan_kind_label(row.type);
        row.character_label = plan_character_label(row.character, row.realm);
        row.summary = plan_summary(plan);
        // Moved last, since the fields above are read from the plan.
        row.plan = std::move(plan);
        view.rows.push_back(std::move(row));
    }
    return view;
}

}  // namespace hub
