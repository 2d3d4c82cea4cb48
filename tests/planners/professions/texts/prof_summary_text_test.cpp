/*
 * Checks how a whole profession plan is summed up as a headline and a list of lines below it. Each
 * case takes a ready plan, changes the few fields it is about and states the full expected block,
 * so a line that is missing, extra or out of order fails. The lines follow a fixed order: why the
 * plan stops early comes before the materials, the materials come before the fees or the note on
 * recipes to find, and the notes on the game and the start skill close the list. Money is in
 * copper throughout.
 */
#include "planners/professions/texts/prof_summary_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace hub {
namespace {

// Only the kind is set, because the headline counts steps by kind and needs nothing else from
// them.
ProfPlanStep step_of(int kind) {
    ProfPlanStep step;
    step.kind = kind;
    return step;
}

// Tailoring 1 to 300, cheapest, one craft step, every money total 0.
ProfHubPlan crafted_plan() {
    ProfHubPlan plan;
    // This outer flag decides whether there is a summary at all. One case below clears it while
    // result.planned stays true, and still expects the text for no plan.
    plan.planned = true;
    plan.game = "era";
    plan.goal = 300;
    plan.result.planned = true;
    plan.result.profession = "Tailoring";
    plan.result.kind = "crafting";
    plan.result.strategy = "cheapest";
    plan.result.start = 1;
    plan.result.end = 300;
    // One default segment is enough to count as planned. The number in the headline comes from
    // plan.steps instead: the Mining case keeps this single segment and expects 14 steps.
    plan.result.segments.resize(1);
    plan.steps.push_back(step_of(ProfPlanStep::craft));
    return plan;
}

// No segments: nothing was planned between start and goal.
ProfHubPlan empty_plan(int start, int end, int goal) {
    // Starting from the crafted plan keeps the profession, kind and strategy, so only the missing
    // segments and the three numbers differ. The start is then compared with the goal: 50 against
    // 300 means no plan was found, while 300 against 300 and 120 against 100 mean there is nothing
    // to do.
    ProfHubPlan plan = crafted_plan();
    plan.result.segments.clear();
    plan.steps.clear();
    plan.result.start = start;
    plan.result.end = end;
    plan.goal = goal;
    return plan;
}

// A crafting plan with segments shows its materials line even when the total is 0.
const char* const no_materials = "Materials to buy: 0c.";
const char* const forever_line =
    "Recipe colours are from the WoW Forever game files. Trainers, fees and materials are Classic values, so check "
    "them in the game.";
const char* const start_line =
    "In the game a plan always starts from your character's real skill, whatever start skill is typed here.";

// The plan is built by a function so that a row can adjust a fresh copy in place. The expected
// block holds the headline first, then the lines in order.
struct SummaryCase {
    const char* what;
    std::function<ProfHubPlan()> plan;
    lw::TextBlock expected;
};

TEST(ProfessionPlanSummary, HeadlinesAndLines) {
    const SummaryCase cases[] = {
        {"not planned, with the planner's message",
         [] {
             // A default plan counts as not planned. Its message becomes the headline unchanged,
             // and an empty message falls back to the request to choose a profession.
             ProfHubPlan plan;
             plan.message = "No data for Jewelcrafting yet.";
             return plan;
         },
         {"No data for Jewelcrafting yet.", {}}},
        {"not planned, no message", [] { return ProfHubPlan(); }, {"Choose a profession to see its plan.", {}}},
        {"not planned keeps no lines even with totals",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.planned = false;
             // In a planned summary these two fields would each add a line. Here they must add
             // nothing, since a plan that is not planned has no lines.
             plan.game = "forever";
             plan.start_differs = true;
             return plan;
         },
         {"Choose a profession to see its plan.", {}}},
        {"segments, several ranks; only craft, gather and fish steps count",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.result.profession = "Mining";
             plan.result.kind = "gathering";
             plan.result.strategy = "fastest";
             plan.steps.clear();
             // The headline counts 12 gather steps, 1 craft and 1 fish, which makes 14. The 4
             // trainings, the recipe and the tool are left out.
             for (int i = 0; i < 4; ++i)
                 plan.steps.push_back(step_of(ProfPlanStep::training));
             plan.steps.push_back(step_of(ProfPlanStep::recipe));
             plan.steps.push_back(step_of(ProfPlanStep::tool));
             for (int i = 0; i < 12; ++i)
                 plan.steps.push_back(step_of(ProfPlanStep::gather));
             plan.steps.push_back(step_of(ProfPlanStep::craft));
             plan.steps.push_back(step_of(ProfPlanStep::fish));
             // A kind with no name of its own is not counted either.
             plan.steps.push_back(step_of(9));
             // The ranks in the headline come from this field, not from the training steps. The
             // case with one rank below sets it to 1 without adding such a step.
             plan.training_count = 4;
             plan.fees_total = 10000;
             return plan;
         },
         {"Mining 1 to 300, fastest: 14 steps, 4 ranks to train.",
          {"Fees: ranks 1g. All together with the materials: 1g."}}},
        {"segments without ranks",
         [] {
             // With training_count at 0 both the rank part of the headline and the fees line
             // disappear.
             ProfHubPlan plan = crafted_plan();
             plan.result.profession = "Cooking";
             return plan;
         },
         {"Cooking 1 to 300, cheapest: 1 step.", {no_materials}}},
        {"one rank, and any strategy but fastest reads cheapest",
         [] {
             ProfHubPlan plan = crafted_plan();
             // The strategy is matched exactly, so the capital letter makes this read "cheapest".
             plan.result.strategy = "Fastest";
             plan.steps.push_back(step_of(ProfPlanStep::craft));
             plan.training_count = 1;
             // Ranks are listed because there is one to train, even when it costs nothing. Recipes
             // and tools with a total of 0 stay out of the line.
             plan.fees_total = 0;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 2 steps, 1 rank to train.",
          {no_materials, "Fees: ranks 0c. All together with the materials: 0c."}}},
        {"no segments, start below the goal",
         [] { return empty_plan(50, 50, 300); },
         {"Tailoring: no plan from 50.", {"No recipe Corvane knows gives skill from 50 with these choices."}}},
        {"no segments, start at the goal, still with the level, WoW Forever and start lines",
         [] {
             // The plan is of the crafting kind but has no segments, so the materials line is
             // missing. The level, game and start lines do not depend on segments and still
             // appear.
             ProfHubPlan plan = empty_plan(300, 300, 300);
             plan.game = "forever";
             plan.start_differs = true;
             plan.result.level_stop = LevelStop{"Artisan", 35, 300};
             return plan;
         },
         {"Tailoring: the start skill is already at the goal. Nothing to plan.",
          {"Artisan needs character level 35, so this plan stops at skill 300 for now.", forever_line, start_line}}},
        {"no segments, start above the goal",
         [] { return empty_plan(120, 120, 100); },
         {"Tailoring: the start skill is already at the goal. Nothing to plan.", {}}},
        {"level stop",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.result.end = 50;
             // The plan ends at 50 with a goal of 300, yet the line about missing recipes is not
             // added: the level stop already explains the gap.
             plan.result.level_stop = LevelStop{"Journeyman", 10, 50};
             return plan;
         },
         {"Tailoring 1 to 50, cheapest: 1 step.",
          {"Journeyman needs character level 10, so this plan stops at skill 50 for now.", no_materials}}},
        {"no recipe for the rest",
         [] {
             ProfHubPlan plan = crafted_plan();
             // No level stop is set and the end is below the goal, 165 against 225, so the line
             // about missing recipes names both numbers.
             plan.result.end = 165;
             plan.goal = 225;
             return plan;
         },
         {"Tailoring 1 to 165, cheapest: 1 step.",
          {"No recipe Corvane knows covers skill 165 to 225, so the plan stops at 165.", no_materials}}},
        {"materials with one unpriced and one mined",
         [] {
             ProfHubPlan plan = crafted_plan();
             // 12345 copper is 1g 23s 45c. With counts of 1 the nouns, verbs and pronouns are all
             // singular; the next case checks the plural forms.
             plan.material_total = 12345;
             plan.unpriced_materials = 1;
             plan.mined_materials = 1;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step.",
          {"Materials to buy: 1g 23s 45c. 1 item has no price yet and is not in this total. 1 material you can mine "
           "yourself is not in it either."}}},
        {"materials with several unpriced and several mined",
         [] {
             ProfHubPlan plan = crafted_plan();
             // Silver and copper are both 0 here, and the text drops them: "99g" alone.
             plan.material_total = 990000;
             plan.unpriced_materials = 3;
             plan.mined_materials = 2;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step.",
          {"Materials to buy: 99g. 3 items have no price yet and are not in this total. 2 materials you can mine "
           "yourself are not in it either."}}},
        {"a gathering plan has no materials line, even with a total",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.result.profession = "Herbalism";
             // The kind alone removes the materials line, together with its notes on unpriced
             // items. There are no fees either, so the list stays empty.
             plan.result.kind = "gathering";
             plan.steps = {step_of(ProfPlanStep::gather)};
             plan.material_total = 5000;
             plan.unpriced_materials = 2;
             return plan;
         },
         {"Herbalism 1 to 300, cheapest: 1 step.", {}}},
        {"fees with only recipes",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.material_total = 10000;
             // 10000 for materials and 4500 for recipes make 14500, which is 1g 45s. No ranks are
             // mentioned, since training_count is still 0.
             plan.recipes_total = 4500;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step.",
          {"Materials to buy: 1g.", "Fees: recipes 45s. All together with the materials: 1g 45s."}}},
        {"fees with only a tool, on a gathering plan",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.result.profession = "Mining";
             plan.result.kind = "gathering";
             plan.steps = {step_of(ProfPlanStep::tool), step_of(ProfPlanStep::gather)};
             plan.tools_total = 82;
             // The hidden materials line does not take this amount out of the sum: 300 and 82 make
             // 382, shown as 3s 82c.
             plan.material_total = 300;
             return plan;
         },
         {"Mining 1 to 300, cheapest: 1 step.", {"Fees: tools 82c. All together with the materials: 3s 82c."}}},
        {"fees of ranks, recipes and tools",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.training_count = 3;
             // The sum is 15600 + 250 + 18 + 20000 = 35868 copper, or 3g 58s 68c. The fees are
             // named in the order ranks, recipes, tools.
             plan.fees_total = 15600;
             plan.recipes_total = 250;
             plan.tools_total = 18;
             plan.material_total = 20000;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step, 3 ranks to train.",
          {"Materials to buy: 2g.",
           "Fees: ranks 1g 56s, recipes 2s 50c, tools 18c. All together with the materials: 3g 58s 68c."}}},
        // Absurd prices: the total stops at the largest amount instead of wrapping to a negative one.
        {"every total at 2^61 copper",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.training_count = 1;
             // The shifted value has to be a 64-bit one, because shifting a 32-bit int by 61 is
             // undefined. Three of these amounts still fit in the sum, but four make 2^63, one
             // more than the largest signed 64-bit number.
             plan.fees_total = std::int64_t{1} << 61;
             plan.material_total = std::int64_t{1} << 61;
             plan.recipes_total = std::int64_t{1} << 61;
             plan.tools_total = std::int64_t{1} << 61;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step, 1 rank to train.",
          {"Materials to buy: 230584300921369g 39s 52c.",
           "Fees: ranks 230584300921369g 39s 52c, recipes 230584300921369g 39s 52c, tools 230584300921369g 39s 52c. "
           "All together with the materials: 922337203685477g 58s 7c."}}},
        {"totals one copper over the limit",
         [] {
             ProfHubPlan plan = crafted_plan();
             // Here the first amount is already at the limit, so adding a single copper must leave
             // the total unchanged. The separate amounts are still printed in full.
             plan.material_total = std::numeric_limits<std::int64_t>::max();
             plan.tools_total = 1;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step.",
          {"Materials to buy: 922337203685477g 58s 7c.",
           "Fees: tools 1c. All together with the materials: 922337203685477g 58s 7c."}}},
        {"found recipes, WoW Forever, start differs, in that order",
         [] {
             ProfHubPlan plan = crafted_plan();
             plan.game = "forever";
             plan.start_differs = true;
             // Set to a skill within the plan, this adds the note on recipes to find, placed after
             // the materials and before the two closing notes.
             plan.result.found_recipes_from = 260;
             return plan;
         },
         {"Tailoring 1 to 300, cheapest: 1 step.",
          {no_materials,
           "From skill 260 on, no trainer or vendor recipe is left: those steps use recipes you have to find first.",
           forever_line, start_line}}},
    };
    // The plan is built once per row and the result kept, so both checks look at the same block.
    // Comparing headline and lines apart shows which of them is wrong.
    for (const SummaryCase& c : cases) {
        const lw::TextBlock got = profession_plan_summary(c.plan());
        EXPECT_EQ(got.headline, c.expected.headline) << c.what;
        EXPECT_EQ(got.lines, c.expected.lines) << c.what;
    }
}

}  // namespace
}  // namespace hub
