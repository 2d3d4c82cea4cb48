#include <gtest/gtest.h>

#include "planners/professions/planner/plan_for_hub.h"
#include "professions/planner/planner_fixtures.h"

namespace hub {
namespace {

using Lines = std::vector<std::string>;

// Lake A is open to everyone from the start, Lake B opens at 125 (55 + 70), Lake C at 200 but
// only from level 30. No rank asks for a character level here.
ProfData lakes() {
    Profession fishing;
    fishing.name = "Fishing";
    fishing.kind = "fishing";
    fishing.ranks = test::four_ranks();
    for (ProfRank& rank : fishing.ranks)
        rank.minLevel = 0;
    fishing.tools = {6256};
    fishing.zones = {test::zone("Lake A", 5, 0, -70), test::zone("Lake B", 1, 0, 55), test::zone("Lake C", 30, 0, 130)};
    return test::data_with({fishing}, {{6256, test::item("Fishing Pole", 23)}});
}

Lines step_lines(const ProfHubPlan& plan) {
    Lines lines;
    for (const ProfPlanStep& step : plan.steps)
        lines.push_back(std::to_string(step.kind) + " " + std::to_string(step.from) + "-" + std::to_string(step.to) +
                        " " + step.name + " x" + std::to_string(step.count));
    return lines;
}

TEST(PlannerFishing, StretchesByBandAndZone) {
    const ProfData data = lakes();
    const PlannerResult result = test::run(data, test::input_for("Fishing", 1, 300));
    // Cut at every rank cap and wherever a zone opens; the easier open zone leads the list, so
    // Lake B takes over at 125 and Lake C, opening at 200, never leads.
    EXPECT_EQ(test::segment_lines(result), (Lines{"1-125:Lake A", "125-300:Lake B"}));
    ASSERT_EQ(result.segments.size(), 2u);
    const Profession& fishing = *data.find_profession("Fishing");
    EXPECT_EQ(result.segments[0].zone, &fishing.zones[0]);
    EXPECT_EQ(result.segments[0].kind, "fish");
    // 74 x 1 + 50 x 2; then 25 x 2 + 50 x 3.5 + 25 x 3.5 (87.5, shown as 88) + 75 x 5.
    EXPECT_EQ(result.segments[0].count, 174);
    EXPECT_EQ(result.segments[1].count, 688);
    EXPECT_EQ(result.catches, 862);
    EXPECT_DOUBLE_EQ(result.total_time, 862 * 12.0);
    EXPECT_DOUBLE_EQ(result.total_cost, 10 + 500 + 5000 + 50000 + 23);
    EXPECT_EQ(result.end, 300);
}

TEST(PlannerFishing, AnyWaterWhereNoZoneSuitsTheCharacter) {
    PlannerInput input = test::input_for("Fishing", 1, 300);
    input.level = 1;  // Lake A (5) and Lake C (30) are too high
    const PlannerResult result = test::run(lakes(), input);
    EXPECT_EQ(test::segment_lines(result), (Lines{"1-75:any water", "75-300:Lake B"}));
    ASSERT_EQ(result.segments.size(), 2u);
    EXPECT_EQ(result.segments[0].zone, nullptr);
    EXPECT_EQ(result.segments[0].count, 74);
    EXPECT_EQ(result.segments[1].count, 100 + 50 + 263 + 375);
}

TEST(PlannerFishing, ZoneOrderOpenZonesFirstThenEasier) {
    const ProfData data = lakes();
    PlannerInput input = test::input_for("Fishing");
    Planner planner(data, input);
    const Profession& fishing = *data.find_profession("Fishing");
    auto names = [&](int skill) {
        Lines out;
        for (const ProfZone* zone : planner.fish_zones(fishing, skill))
            out.push_back(zone->name);
        return out;
    };
    EXPECT_EQ(names(0), (Lines{"Lake A"}));
    EXPECT_EQ(names(75), (Lines{"Lake A", "Lake B"}));  // Lake B is not open yet
    EXPECT_EQ(names(125), (Lines{"Lake B", "Lake A"}));
    EXPECT_EQ(names(150), (Lines{"Lake B", "Lake A", "Lake C"}));
}

// A character of level L is sent to a zone that asks for up to L + 2, never L + 3: Near asks for
// L + 2 and is listed from skill 30 and open from 100; Far asks for L + 3 and would be open from 80.
TEST(PlannerFishing, ZonesUpToTwoLevelsAboveTheCharacter) {
    for (const int level : {1, 20, 57}) {
        SCOPED_TRACE(level);
        ProfData data = lakes();
        Profession& fishing = data.professions.at("Fishing");
        fishing.zones = {test::zone("Near", level + 2, 0, 30), test::zone("Far", level + 3, 0, 10)};
        PlannerInput input = test::input_for("Fishing", 1, 300);
        input.level = level;
        Planner planner(data, input);
        for (const int skill : {30, 90, 150}) {
            Lines names;
            for (const ProfZone* zone : planner.fish_zones(fishing, skill))
                names.push_back(zone->name);
            EXPECT_EQ(names, Lines{"Near"}) << skill;
        }
        // No stretch ends where Far opens, and Far never leads one.
        EXPECT_EQ(test::segment_lines(test::run(data, input)), (Lines{"1-75:any water", "75-300:Near"}));
        // One level more and Far is the character's too: open first, it leads until Near, which
        // asks for less, is open as well.
        input.level = level + 1;
        EXPECT_EQ(test::segment_lines(test::run(data, input)),
                  (Lines{"1-75:any water", "75-80:Near", "80-100:Far", "100-300:Near"}));
    }
}

TEST(PlannerFishing, StepsCutAtEveryTrainingAndCountsAddUp) {
    ProfRequest request;
    request.profession = "Fishing";
    const ProfHubPlan plan = plan_for_hub(lakes(), request);
    ASSERT_TRUE(plan.planned);
    EXPECT_EQ(step_lines(plan), (Lines{
                                    "0 1-1 Apprentice x0",
                                    "2 1-1 Fishing Pole x1",
                                    "5 1-75 Lake A x74",
                                    "0 75-75 Journeyman x0",
                                    "5 75-125 Lake A x100",
                                    "5 125-150 Lake B x50",
                                    "0 150-150 Expert x0",
                                    "5 150-225 Lake B x263",
                                    "0 225-225 Artisan x0",
                                    "5 225-300 Lake B x375",
                                }));
    EXPECT_EQ(plan.tools_total, 23);
    EXPECT_EQ(plan.fees_total, 10 + 500 + 5000 + 50000);
    EXPECT_EQ(plan.training_count, 4);
    EXPECT_TRUE(plan.materials.empty());
}

}  // namespace
}  // namespace hub
