/*
 * Plans every profession in the shipped data through plan_for_hub, under both strategies, first
 * with no character and then for four sample characters. The data is parsed once and shared by
 * both tests. Since exact steps depend on that data, the checks are on what has to hold whatever
 * the road: where a plan starts or ends, which notes it carries, and an empty list from
 * test::plan_problems.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "planners/professions/data/prof_data_reader.h"
#include "planners/professions/planner/plan_for_hub.h"
#include "professions/planner/plan_checks.h"

namespace hub {
namespace {

// The static is filled on the first call and lives to the end of the program, so plans may refer
// into it from either test.
const ProfData& shipped_data() {
    static const ProfData data = [] {
        std::ifstream file(CORVANE_PROFESSION_TEXT, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        ProfDataResult read = read_profession_data(text.str());
        // ADD_FAILURE is used because the ASSERT macros return without a value, which a lambda
        // returning ProfData cannot do; the test is marked failed and goes on with empty data.
        if (!read.data) ADD_FAILURE() << read.error;
        return read.data.value_or(ProfData{});
    }();
    return data;
}

TEST(ShippedProfessionPlans, EveryProfessionReaches300CheapestAndFastest) {
    const ProfData& data = shipped_data();
    // Stops here if the data came out empty or short, as the loop below could otherwise pass
    // without checking anything.
    ASSERT_EQ(data.order.size(), 12u);
    for (const std::string& profession : data.order) {
        for (const std::string strategy : {"cheapest", "fastest"}) {
            SCOPED_TRACE(profession + " " + strategy);
            ProfRequest request;
            request.profession = profession;
            request.strategy = strategy;
            const ProfHubPlan plan = plan_for_hub(data, request);
            ASSERT_TRUE(plan.planned) << plan.message;
            EXPECT_EQ(plan.result.start, 1);
            EXPECT_EQ(plan.result.end, 300);
            EXPECT_FALSE(plan.result.level_stop.has_value());
            EXPECT_FALSE(plan.result.segments.empty());
            // The one note: the data's colours are unverified for the other game version.
            ASSERT_EQ(plan.result.notes.size(), 1u);
            EXPECT_EQ(plan.result.notes[0].rfind("Recipe colours are Classic 1.12 values", 0), 0u);
            EXPECT_EQ(plan.training_count, 4);
            EXPECT_EQ(test::plan_problems(data, plan), std::vector<std::string>{});
        }
    }
}

TEST(ShippedProfessionPlans, PlansForCharactersHoldTogether) {
    struct Who {
        std::string name;
        std::int64_t level;
        std::string faction;
        std::int64_t skill;  // in the planned profession; 0: not learnt
        bool miner;
        int start, goal;
    };
    // The third asks to start at 1 although the record has skill 230, so the request's start
    // differs from the character's own.
    const Who people[] = {
        {"a new Horde miner", 12, "Horde", 0, true, 1, 300},
        {"an Alliance character at level 9", 9, "Alliance", 40, false, 40, 300},
        {"a level 60 starting over", 60, "Horde", 230, false, 1, 300},
        {"a level 30 going to 200", 30, "Alliance", 120, true, 120, 200},
    };
    const ProfData& data = shipped_data();
    for (const Who& who : people) {
        for (const std::string& profession : data.order) {
            for (const std::string strategy : {"cheapest", "fastest"}) {
                SCOPED_TRACE(who.name + ": " + profession + " " + strategy);
                CharacterRecord character;
                character.level = who.level;
                character.faction = who.faction;
                if (who.skill > 0) character.primary_professions.push_back(ProfessionLine{profession, who.skill, 300});
                if (who.miner) character.secondary_professions.push_back(ProfessionLine{"Mining", 100, 150});
                ProfRequest request;
                request.profession = profession;
                request.strategy = strategy;
                // Only a pointer is handed over, so the record has to stay alive until
                // plan_for_hub returns.
                request.character = &character;
                request.start = who.start;
                request.goal = who.goal;
                request.owned = {{2589, 40}, {2840, 10}};  // linen cloth, copper bars
                const ProfHubPlan plan = plan_for_hub(data, request);
                ASSERT_TRUE(plan.planned) << plan.message;
                // A low character may stop at a rank's level, and before that where no node or
                // recipe within its reach goes on; then the plan says so.
                const int reachable = plan.result.level_stop ? plan.result.level_stop->skill : who.goal;
                EXPECT_LE(plan.result.end, reachable);
                if (plan.result.end < reachable) {
                    // With a level stop at 150 and a plan ending at 120, for example, the last
                    // note has to name 120-150.
                    EXPECT_EQ(plan.result.notes.back(), "No known recipe covers " + std::to_string(plan.result.end) +
                                                            "-" + std::to_string(reachable) + " with your options.");
                }
                EXPECT_EQ(test::plan_problems(data, plan), std::vector<std::string>{});
            }
        }
    }
}

}  // namespace
}  // namespace hub
