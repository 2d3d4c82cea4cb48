/*
 * Builds the value tables of two plan kinds for sending. Each function takes the shared fields
 * from plan_common_fields, adds those of its own kind through a reference into the same value, and
 * returns it. Nothing is checked or written here.
 */
#include "planners/plans/plan_tables.h"

#include <utility>

namespace hub {

lw::Value leveling_plan_table(const CharacterKey& key, const LevelingGuide& guide, const std::string& stamp) {
    lw::Value plan = plan_common_fields(key, "leveling", guide_title(guide, false), stamp);
    // Built from the inside out, because each table is moved into the one around it; the result is
    // steps[1].target.kind = "stop".
    lw::Entries target;
    target.emplace_back(lw::Value("kind"), lw::Value("stop"));
    lw::Entries step;
    step.emplace_back(lw::Value("target"), lw::value_from_table(std::move(target)));
    lw::Entries steps;
    steps.emplace_back(lw::Value(1), lw::value_from_table(std::move(step)));
    // Relies on plan_common_fields returning a table, as the pointer is not tested.
    lw::Table& fields = *plan.as_table();
    lw::table_set(fields, lw::Value("home"), lw::Value("guide"));
    lw::table_set(fields, lw::Value("guide"), lw::Value(guide.id));
    lw::table_set(fields, lw::Value("steps"), lw::value_from_table(std::move(steps)));
    return plan;
}

lw::Value send_profession_plan_table(const CharacterKey& key, const std::string& profession,
                                     const std::string& strategy, const std::string& from, int goal,
                                     const std::string& stamp) {
    lw::Value plan = plan_common_fields(key, "profession", profession + " to " + std::to_string(goal), stamp);
    lw::Table& fields = *plan.as_table();
    lw::table_set(fields, lw::Value("home"), lw::Value("professions"));
    lw::table_set(fields, lw::Value("profession"), lw::Value(profession));
    lw::table_set(fields, lw::Value("strategy"), lw::Value(strategy));
    lw::table_set(fields, lw::Value("from"), lw::Value(from));
    lw::table_set(fields, lw::Value("goal"), lw::Value(goal));
    // The steps table is present but empty, not left out.
    lw::table_set(fields, lw::Value("steps"), lw::value_from_table(lw::Entries()));
    return plan;
}

}  // namespace hub
