/*
 * Builds the summary of a plan: one headline, then lines in a fixed order, each added only when it
 * applies. Without a plan the headline stands alone. The helpers write one line each: level_line
 * decides for itself and returns an empty string for nothing to say, while materials_line and
 * fees_line count on the caller to have checked that they are wanted. The amounts come ready from
 * the plan; only the grand total is added up here.
 */
#include "planners/professions/texts/prof_summary_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "auction/money/money_text.h"
#include "hub/account/account_texts.h"
#include "planners/professions/planner/plan_math.h"
#include "planners/professions/texts/prof_texts.h"

namespace hub {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }

// Keeps the verb in step with the count: "1 item has no price yet and is not in this total", but
// "2 items have" and "are".
const char* is_or_are(int n) { return n == 1 ? "is" : "are"; }

std::string headline(const ProfHubPlan& plan) {
    const PlannerResult& result = plan.result;
    // No segments can mean two things. Starting at 1 with goal 300, nothing was found to plan;
    // starting at 300 with goal 300, nothing is needed.
    if (result.segments.empty()) {
        if (result.start < plan.goal) return result.profession + ": no plan from " + number(result.start) + ".";
        return result.profession + ": the start skill is already at the goal. Nothing to plan.";
    }
    // Training, recipe and tool steps are errands on the way, not steps of skill.
    const auto steps = std::count_if(plan.steps.begin(), plan.steps.end(), [](const ProfPlanStep& step) {
        return step.kind == ProfPlanStep::craft || step.kind == ProfPlanStep::gather || step.kind == ProfPlanStep::fish;
    });
    // Names the end the plan reaches and not the goal, as it may stop short: a plan for 300 that
    // ends at 225 reads "1 to 225".
    std::string text = result.profession + " " + number(result.start) + " to " + number(result.end) + ", " +
                       (result.strategy == "fastest" ? "fastest" : "cheapest") + ": " +
                       count_text(static_cast<std::uint64_t>(steps), "step", "steps");
    if (plan.training_count >= 1) {
        text += ", " + count_text(static_cast<std::uint64_t>(plan.training_count), "rank to train", "ranks to train");
    }
    return text + ".";
}

// Explains why a plan ends below its goal, and returns an empty string when it reaches it.
std::string level_line(const ProfHubPlan& plan) {
    const PlannerResult& result = plan.result;
    // Comes before the recipe reasons, because a plan held back by character level also ends below
    // the goal and would otherwise be blamed on missing recipes.
    if (result.level_stop) {
        const LevelStop& stop = *result.level_stop;
        return stop.rank_name + " needs character level " + number(stop.level) + ", so this plan stops at skill " +
               number(stop.skill) + " for now.";
    }
    if (result.end >= plan.goal) return {};
    if (result.start < result.end) {
        return "No recipe Corvane knows covers skill " + number(result.end) + " to " + number(plan.goal) +
               ", so the plan stops at " + number(result.end) + ".";
    }
    // Reached only when the plan gains no skill at all, so the gap is described from the start.
    if (result.start < plan.goal) {
        return "No recipe Corvane knows gives skill from " + number(result.start) + " with these choices.";
    }
    return {};
}

std::string materials_line(const ProfHubPlan& plan) {
    std::string text = "Materials to buy: " + lw::money_text(plan.material_total) + ".";
    if (plan.unpriced_materials > 0) {
        text += " " + count_text(static_cast<std::uint64_t>(plan.unpriced_materials), "item has", "items have") +
                " no price yet and " + is_or_are(plan.unpriced_materials) + " not in this total.";
    }
    if (plan.mined_materials > 0) {
        text += " " + count_text(static_cast<std::uint64_t>(plan.mined_materials), "material", "materials") +
                " you can mine yourself " + is_or_are(plan.mined_materials) + " not in it either.";
    }
    return text;
}

// Needs at least one part to list, which the caller's condition ensures. Ranks worth 10, recipes
// worth 5 and materials worth 100 list the first two and give 115 all together.
std::string fees_line(const ProfHubPlan& plan) {
    std::vector<std::string> parts;
    // Tests the number of ranks and not their fees, so ranks that cost nothing are still listed;
    // recipes and tools appear only when they cost something.
    if (plan.training_count > 0) parts.push_back("ranks " + lw::money_text(plan.fees_total));
    if (plan.recipes_total > 0) parts.push_back("recipes " + lw::money_text(plan.recipes_total));
    if (plan.tools_total > 0) parts.push_back("tools " + lw::money_text(plan.tools_total));
    // Data and kept prices may be absurd: the sum stops at the 64-bit limit like the plan's own sums.
    const std::int64_t all = plan_math::add(plan_math::add(plan.fees_total, plan.material_total),
                                            plan_math::add(plan.recipes_total, plan.tools_total));
    return "Fees: " + comma_list_text(parts) + ". All together with the materials: " + lw::money_text(all) + ".";
}

}  // namespace

lw::TextBlock profession_plan_summary(const ProfHubPlan& plan) {
    lw::TextBlock text;
    if (!plan.planned) {
        // A plan that was not made carries its reason in message; an empty message means asking
        // for a profession.
        text.headline = plan.message.empty() ? choose_profession_text() : plan.message;
        return text;
    }
    const PlannerResult& result = plan.result;
    text.headline = headline(plan);
    if (std::string line = level_line(plan); !line.empty()) text.lines.push_back(std::move(line));
    // The material total concerns crafting only, and without segments there would be nothing to
    // buy for.
    if (result.kind == "crafting" && !result.segments.empty()) text.lines.push_back(materials_line(plan));
    // The same three tests as the parts in fees_line, and they must stay alike: if this let a plan
    // through that adds no part, the list after "Fees:" would be empty.
    if (plan.training_count > 0 || plan.recipes_total > 0 || plan.tools_total > 0) {
        text.lines.push_back(fees_line(plan));
    }
    // Tests whether a skill is present, not its value; it marks where the plan starts to lean on
    // recipes that may take time to get.
    if (result.found_recipes_from) {
        text.lines.push_back("From skill " + number(*result.found_recipes_from) +
                             " on, no trainer or vendor recipe is left: those steps use recipes you have to find "
                             "first.");
    }
    if (plan.game == "forever") {
        text.lines.push_back(
            "Recipe colours are from the WoW Forever game files. Trainers, fees and materials are Classic values, so "
            "check them in the game.");
    }
    // Independent of the lines above, so it also shows when the plan is empty or stops early.
    if (plan.start_differs) {
        text.lines.push_back(
            "In the game a plan always starts from your character's real skill, whatever start skill is typed here.");
    }
    return text;
}

}  // namespace hub
