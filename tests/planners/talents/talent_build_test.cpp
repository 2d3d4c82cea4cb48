/*
 * Exercises the talent rules through two doors: check_point judges a bare map of ranks, while
 * TalentBuild judges the next point against its level and its ordered list `spent`. Refusals come
 * back as a TalentOutcome code, 0 meaning allowed: 1 unknown talent, 2 talent full, 3 plan full, 4
 * no points left at this level, 5 gate short, 6 arrow unmet, 7 nothing to take back, 8 a later
 * point depends on it. Several tests pin which code wins when more than one applies. Order matters
 * in `spent`, because a gate counts the points that came before.
 */
#include "planners/talents/talent_build.h"

#include <gtest/gtest.h>

#include "talents/talent_fixtures.h"

namespace hub {
namespace {

// Druid talents of the shipped data.
constexpr int improved_wrath = 762;     // Balance, row 0, 5 ranks
constexpr int natures_grasp = 761;      // row 0, 1 rank
constexpr int improved_grasp = 921;     // row 0, arrow to Nature's Grasp at 1
constexpr int improved_roots = 787;     // row 1, 3 ranks
constexpr int improved_moonfire = 763;  // row 1, 5 ranks
constexpr int natural_weapons = 791;    // row 1, 5 ranks
constexpr int omen = 788;               // row 2, arrow to Natural Weapons at 5
constexpr int moonfury = 790;           // row 5
constexpr int ferocity = 796;           // Feral Combat, row 0

// Refers into the shared parsed data, so the pointer a build takes from it stays good for the
// whole run.
const TalentClass& druid() { return *talent_data().find_class(0, "DRUID"); }

TalentBuild new_druid_build() { return TalentBuild(&druid(), talent_data().games[0]); }

TEST(TalentBuildRules, PointsPerLevel) {
    TalentBuild build = new_druid_build();
    EXPECT_EQ(build.level, 60);
    // Level asked for, level kept, points at that level. Levels are held within 10 to 60 and the
    // first point comes at 10, so level 35 gives 35 - 10 + 1 = 26.
    const int cases[][3] = {{10, 10, 1}, {20, 20, 11}, {60, 60, 51}, {5, 10, 1}, {70, 60, 51}, {35, 35, 26}};
    for (const auto& c : cases) {
        build.set_level(c[0]);
        EXPECT_EQ(build.level, c[1]) << c[0];
        EXPECT_EQ(build.points_at_level(), c[2]) << c[0];
    }
}

TEST(TalentBuildRules, GatesAtEveryRowCountTheTreesPoints) {
    // The first talent of each Balance row: the points the tree needs first, and the talent.
    struct Row {
        int row, needed, talent;
    };
    const Row rows[] = {{1, 5, improved_roots}, {2, 10, 782},      {3, 15, 784},
                        {4, 20, 783},           {5, 25, moonfury}, {6, 30, 793}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        std::map<int, int> ranks;
        ranks[improved_wrath] = 5;
        ranks[ferocity] = 5;  // another tree's points do not count
        const TalentOutcome short_by = check_point(druid(), ranks, r.talent);
        // Five Balance points open row 1 but no later row; had Ferocity's five counted, row 2
        // would open too. Moonfury's arrow is also unmet here, yet 5 is expected, so the gate is
        // judged before the arrow.
        ASSERT_EQ(short_by.code, r.needed > 5 ? 5 : 0);
        if (short_by.code == 5) {
            EXPECT_EQ(short_by.needed, r.needed);
            EXPECT_EQ(short_by.so_far, 5);
            EXPECT_EQ(short_by.tree, 0);
            EXPECT_EQ(short_by.talent, r.talent);
        }
        ranks.clear();
        // Together with the one rank below, this makes exactly the needed sum. For row 6 that is
        // 29 + 1 = 30, far past Improved Wrath's five ranks.
        ranks[improved_wrath] = r.needed - 1;  // only the sum counts here, not each talent's ranks
        ranks[789] = 1;                        // Nature's Grace also meets Moonfury's arrow
        EXPECT_EQ(check_point(druid(), ranks, r.talent).code, 0);
    }
}

TEST(TalentBuildRules, ChecksOfANewBuild) {
    TalentBuild build = new_druid_build();
    EXPECT_EQ(build.check_add(improved_wrath).code, 0);
    const TalentOutcome gated = build.check_add(improved_roots);
    EXPECT_EQ(gated.code, 5);
    EXPECT_EQ(gated.needed, 5);
    EXPECT_EQ(gated.so_far, 0);
    EXPECT_EQ(gated.tree, 0);
    EXPECT_EQ(build.check_add(12345).code, 1);
    EXPECT_EQ(build.check_remove(12345).code, 1);
    EXPECT_EQ(build.check_remove(improved_wrath).code, 7);
}

TEST(TalentBuildRules, RanksGatesAndTakingBack) {
    TalentBuild build = new_druid_build();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    EXPECT_EQ(build.check_add(improved_wrath).code, 2);
    EXPECT_EQ(build.add_point(improved_moonfire).code, 0);
    // Moonfire's gate needs five Balance points before it, and taking one Wrath back would leave
    // four.
    const TalentOutcome blocked = build.check_remove(improved_wrath);
    EXPECT_EQ(blocked.code, 8);
    EXPECT_EQ(blocked.talent, improved_wrath);
    EXPECT_EQ(blocked.blocking, improved_moonfire);
    EXPECT_EQ(build.remove_point(improved_wrath).code, 8);
    // The refused removal must leave the list untouched: five Wrath points and one Moonfire.
    EXPECT_EQ(build.spent.size(), 6u);
    EXPECT_EQ(build.remove_point(improved_moonfire).code, 0);
    EXPECT_EQ(build.spent, std::vector<int>(5, improved_wrath));
}

TEST(TalentBuildRules, TakingBackTakesTheTalentsLatestPoint) {
    // The sixth Improved Wrath came after Improved Moonfire: taking one back must take that sixth
    // point, so Moonfire keeps its five Balance points before it. Taking the first one would not.
    TalentBuild build = new_druid_build();
    // Writes the list directly to fix the order. Four Wrath and one Nature's Grasp open Moonfire's
    // gate, and the last Wrath is the seventh point; dropping the first Wrath instead would leave
    // 3 + 1 = 4 points before Moonfire.
    build.spent = std::vector<int>(4, improved_wrath);
    build.spent.insert(build.spent.end(), {natures_grasp, improved_moonfire, improved_wrath});
    EXPECT_EQ(build.check_remove(improved_wrath).code, 0);
    ASSERT_EQ(build.remove_point(improved_wrath).code, 0);
    const std::vector<int> kept = {improved_wrath, improved_wrath, improved_wrath,
                                   improved_wrath, natures_grasp,  improved_moonfire};
    EXPECT_EQ(build.spent, kept);
}

TEST(TalentBuildRules, ArrowsNeedTheirTalent) {
    TalentBuild build = new_druid_build();
    // Row 0 has no gate, so the arrow alone can refuse this point.
    const TalentOutcome refused = build.check_add(improved_grasp);
    EXPECT_EQ(refused.code, 6);
    ASSERT_EQ(refused.required.size(), 1u);
    EXPECT_EQ(refused.required[0].talent, natures_grasp);
    EXPECT_EQ(refused.required[0].points, 1);
    ASSERT_EQ(build.add_point(natures_grasp).code, 0);
    EXPECT_EQ(build.check_add(improved_grasp).code, 0);

    // These ranks sum to 14, past the 10 that row 2 needs, which leaves the arrow at 4 of 5 as the
    // one obstacle.
    std::map<int, int> ranks = {{improved_wrath, 5}, {improved_moonfire, 5}, {natural_weapons, 4}};
    EXPECT_EQ(check_point(druid(), ranks, omen).code, 6);
    ranks[natural_weapons] = 5;
    EXPECT_EQ(check_point(druid(), ranks, omen).code, 0);
}

TEST(TalentBuildRules, EitherOfTwoArrowsIsEnough) {
    const TalentData data = parse_talent_data(test::both_fixture_lines());
    ASSERT_TRUE(data.ok) << data.error;
    const TalentClass& hunter = *data.find_class(1, "HUNTER");
    struct Case {
        int first, second, code;
    };
    // Gate of group 11001 (the top row) asks for 5; arrows: Top One at 5 or Top Two at 3.
    const Case cases[] = {{5, 0, 0}, {2, 3, 0}, {4, 2, 6}, {5, 3, 0}, {0, 3, 5}};
    for (const Case& c : cases) {
        const std::map<int, int> ranks = {{100001, c.first}, {100002, c.second}};
        const TalentOutcome outcome = check_point(hunter, ranks, 100003);
        EXPECT_EQ(outcome.code, c.code) << c.first << " " << c.second;
        if (outcome.code == 6) {
            // Both alternatives are reported, since either one would lift the refusal.
            EXPECT_EQ(outcome.required.size(), 2u);
        }
    }
    // A row-band group counts only its own talents, not the whole tree.
    const std::map<int, int> band_met = {{100001, 8}, {100003, 2}};
    EXPECT_EQ(check_point(hunter, band_met, 100004).code, 0);
    // The tree holds 10 points, but the band leaves out talent 100002, so it counts 5 + 2 = 7.
    const std::map<int, int> tree_met_band_short = {{100001, 5}, {100002, 3}, {100003, 2}};
    const TalentOutcome short_band = check_point(hunter, tree_met_band_short, 100004);
    EXPECT_EQ(short_band.code, 5);
    EXPECT_EQ(short_band.needed, 10);
    EXPECT_EQ(short_band.so_far, 7);
}

TEST(TalentBuildRules, TheLevelsPointsRunOut) {
    TalentBuild build = new_druid_build();
    build.set_level(10);
    EXPECT_EQ(build.add_point(improved_wrath).code, 0);
    EXPECT_EQ(build.check_add(improved_wrath).code, 4);
    EXPECT_EQ(build.check_add(natures_grasp).code, 4);
    // Improved Roots has one of its five gate points and the level has none left; the gate is the
    // reason given.
    EXPECT_EQ(build.check_add(improved_roots).code, 5) << "a rule refusal comes before the level";
    EXPECT_EQ(build.points_left(), 0);
}

TEST(TalentBuildRules, AFullPlanSaysSoFirst) {
    TalentBuild build = new_druid_build();
    ASSERT_EQ(build.load_build(*druid().find_build("druid-feral")).code, 0);
    ASSERT_EQ(build.spent.size(), 51u);
    // Talents that are already full or still gated also answer 3 here, so the full plan outranks
    // those reasons. An unknown id still answers 1.
    for (const Talent& talent : druid().talents)
        EXPECT_EQ(build.check_add(talent.id).code, 3) << talent.name;
    EXPECT_EQ(build.check_add(99).code, 1);
}

TEST(TalentBuildRules, LoadingABuild) {
    const ReadyBuild& feral = *druid().find_build("druid-feral");
    TalentBuild build = new_druid_build();
    build.set_level(30);
    ASSERT_EQ(build.load_build(feral).code, 0);
    // The 51st point comes at level 60, so loading raises the level from 30.
    EXPECT_EQ(build.level, 60);
    EXPECT_EQ(build.spent, feral.points);
    // Lowering the level keeps the points already placed, so the number left may go negative: 31 -
    // 51 = -20.
    build.set_level(40);
    EXPECT_EQ(build.points_left(), 31 - 51);

    // One point past the limit refuses the whole load, and the old points and level both stay.
    ReadyBuild too_long = feral;
    too_long.points.push_back(improved_wrath);
    TalentBuild kept = new_druid_build();
    kept.add_point(natures_grasp);
    kept.set_level(20);
    EXPECT_EQ(kept.load_build(too_long).code, 3);
    EXPECT_EQ(kept.spent, std::vector<int>{natures_grasp});
    EXPECT_EQ(kept.level, 20);

    ReadyBuild short_build = feral;
    short_build.points.resize(3);
    kept.set_level(11);
    ASSERT_EQ(kept.load_build(short_build).code, 0);
    // Three points are spent at levels 10, 11 and 12, so 11 is one level too low.
    EXPECT_EQ(kept.level, 12);
    kept.set_level(50);
    ASSERT_EQ(kept.load_build(short_build).code, 0);
    EXPECT_EQ(kept.level, 50) << "never lowered";

    const TalentClass& mage = *talent_data().find_class(0, "MAGE");
    const TalentOutcome other_class = kept.load_build(mage.builds.front());
    EXPECT_EQ(other_class.code, 1);
    EXPECT_EQ(kept.spent, short_build.points);
}

TEST(TalentBuildRules, OrderAndCounts) {
    TalentBuild build = new_druid_build();
    build.add_point(improved_wrath);
    build.add_point(improved_wrath);
    build.add_point(natures_grasp);
    const std::vector<TalentOrderEntry> order = build.order();
    ASSERT_EQ(order.size(), 3u);
    // Level, talent and rank for each point: the level rises by one per point, while the rank
    // counts within its own talent.
    const int want[3][3] = {{10, improved_wrath, 1}, {11, improved_wrath, 2}, {12, natures_grasp, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(order[i].level, want[i][0]);
        EXPECT_EQ(order[i].talent, want[i][1]);
        EXPECT_EQ(order[i].rank, want[i][2]);
    }
    build.add_point(ferocity);
    EXPECT_EQ(build.tree_points_text(), "3 / 1 / 0");
    EXPECT_EQ(build.ranks_of(improved_wrath), 2);
    EXPECT_EQ(build.ranks_of(4242), 0);
    // Gives the gate's points, 5 x row 5 = 25, whatever has been spent; a talent without a gate
    // and an unknown id both give 0.
    EXPECT_EQ(build.requirement_check(moonfury), 25);
    EXPECT_EQ(build.requirement_check(improved_wrath), 0);
    EXPECT_EQ(build.requirement_check(4242), 0);
    build.clear();
    EXPECT_TRUE(build.spent.empty());
    EXPECT_EQ(build.level, 60);
}

TEST(ShippedTalentBuilds, EveryBuildPassesTheRulesInItsOrder) {
    for (const TalentClass& c : talent_data().classes) {
        for (const ReadyBuild& ready : c.builds) {
            // Runs the list check and the load separately, so that both paths must accept the same
            // points; the first also names the talent that failed.
            const TalentOutcome outcome = check_point_list(c, talent_data().games[0], ready.points);
            EXPECT_EQ(outcome.code, 0) << ready.id << " at talent " << outcome.talent;
            TalentBuild build(&c, talent_data().games[0]);
            EXPECT_EQ(build.load_build(ready).code, 0) << ready.id;
        }
    }
}

}  // namespace
}  // namespace hub
