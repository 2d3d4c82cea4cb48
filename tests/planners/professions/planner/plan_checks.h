#pragma once

// What every plan must hold whatever the data: its skill steps follow on from each other, each
// segment's steps add up to its count, every recipe is learnable where it is used, and its totals
// are the sums of its steps and rows. Each broken rule is one line of the answer.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hub/account/account_data.h"
#include "planners/professions/planner/planner.h"
#include "planners/professions/prof_plan.h"

namespace hub::test {

inline bool is_stretch(const ProfPlanStep& step) {
    return step.kind == ProfPlanStep::craft || step.kind == ProfPlanStep::gather || step.kind == ProfPlanStep::fish;
}

inline std::vector<std::string> plan_problems(const ProfData& data, const ProfHubPlan& plan) {
    std::vector<std::string> problems;
    auto problem = [&problems](std::string text) { problems.push_back(std::move(text)); };
    const PlannerResult& result = plan.result;
    if (!std::isfinite(result.total_cost)) problem("total cost not finite");
    if (!std::isfinite(result.total_time)) problem("total time not finite");
    if (!plan.planned) return problems;

    // Skill steps: continuous from the start to the end, and each segment's steps add up to it.
    int at = result.start;
    std::size_t segment = 0;
    int segment_to = -1;
    std::int64_t segment_sum = 0;
    auto close_segment = [&]() {
        if (segment_to < 0) return;
        if (segment_sum != result.segments[segment].count)
            problem("segment " + std::to_string(segment) + " steps add up to " + std::to_string(segment_sum) +
                    ", not " + std::to_string(result.segments[segment].count));
        ++segment;
        segment_to = -1;
        segment_sum = 0;
    };
    for (const ProfPlanStep& step : plan.steps) {
        if (!is_stretch(step)) continue;
        if (step.from != at) problem("a step starts at " + std::to_string(step.from) + ", not " + std::to_string(at));
        if (step.count < 0) problem("a step counts " + std::to_string(step.count));
        if (segment >= result.segments.size()) {
            problem("more steps than segments");
            break;
        }
        segment_to = result.segments[segment].to;
        segment_sum += step.count;
        at = step.to;
        if (step.to == segment_to) close_segment();
    }
    if (segment != result.segments.size()) problem("a segment has no steps");
    if (!result.segments.empty() && at != result.end)
        problem("the steps end at " + std::to_string(at) + ", not " + std::to_string(result.end));

    // Recipes: learnable where first used, and allowed by the rules (found ones only where the plan says).
    Planner planner(data, plan.input);
    for (const ProfSegment& s : result.segments) {
        if (s.recipe == nullptr) continue;
        if (planner.recipe_levels(*s.recipe).learn > s.from)
            problem(s.recipe->name + " used at " + std::to_string(s.from) + " before it can be learnt");
        const bool found_allowed = result.found_recipes_from && s.from >= *result.found_recipes_from;
        if (!planner.recipe_available(*s.recipe, found_allowed, nullptr))
            problem(s.recipe->name + " is not available at " + std::to_string(s.from));
    }

    // Totals: the sums of the steps and of the rows.
    std::int64_t fees = 0, tools = 0, recipe_steps = 0, learn_costs = 0, materials = 0;
    int trainings = 0;
    for (const ProfPlanStep& step : plan.steps) {
        if (step.kind == ProfPlanStep::training) {
            fees = saturating_add(fees, step.cost.value_or(0));
            ++trainings;
        }
        if (step.kind == ProfPlanStep::tool) tools = saturating_add(tools, step.cost.value_or(0));
        if (step.kind == ProfPlanStep::recipe) recipe_steps = saturating_add(recipe_steps, step.cost.value_or(0));
    }
    for (const RecipeToLearn& learn : result.recipes_to_learn) {
        learn_costs = saturating_add(learn_costs, learn.cost);
        if (learn.way != "drop") continue;
        recipe_steps = saturating_add(recipe_steps, learn.cost);  // a recipe to find shows no cost but counts
    }
    for (const MaterialRow& row : plan.materials)
        materials = saturating_add(materials, row.total.value_or(0));
    if (fees != plan.fees_total) problem("fees " + std::to_string(plan.fees_total) + " != " + std::to_string(fees));
    if (trainings != plan.training_count) problem("training count");
    if (tools != plan.tools_total)
        problem("tools " + std::to_string(plan.tools_total) + " != " + std::to_string(tools));
    if (learn_costs != plan.recipes_total || recipe_steps != plan.recipes_total)
        problem("recipes " + std::to_string(plan.recipes_total) + " != " + std::to_string(learn_costs));
    if (materials != plan.material_total)
        problem("materials " + std::to_string(plan.material_total) + " != " + std::to_string(materials));

    // The result's total: fees, recipes, what the shopping list buys (not mined) and tools to buy.
    double total = 0;
    for (const RankTraining& training : result.trainings)
        total += static_cast<double>(training.rank->fee);
    for (const RecipeToLearn& learn : result.recipes_to_learn)
        total += static_cast<double>(learn.cost);
    for (const auto& [item, row] : result.shopping)
        if (row.way != "mine") total += static_cast<double>(row.to_buy) * row.price;
    for (const ToolRow& tool : result.tools)
        if (!tool.owned && tool.made_by == nullptr) total += planner.item_price(tool.item).price;
    if (std::isfinite(total) && std::abs(total - result.total_cost) > 1e-9 * std::max(1.0, std::abs(total)))
        problem("total cost " + std::to_string(result.total_cost) + " != " + std::to_string(total));
    return problems;
}

}  // namespace hub::test
