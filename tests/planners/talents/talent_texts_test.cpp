/*
 * Pins the exact sentences the talent planner shows: names, point counts, refusals, order rows,
 * status lines, ready-build labels, hover cards and messages about sending. The text functions
 * read a TalentBuild, often together with a TalentOutcome, and return a string. Many tests assign
 * build.spent directly, which skips the rules add_point applies and allows states such as 31
 * points in a five-rank talent. Where the refusal itself matters, add_point produces the outcome
 * and the text function words it.
 */
#include "planners/talents/talent_texts.h"

#include <gtest/gtest.h>

#include "talents/talent_fixtures.h"

namespace hub {
namespace {

// Druid talents of the shipped data.
constexpr int improved_wrath = 762;  // Balance, row 0, 5 ranks, with a one-line text
constexpr int natures_grasp = 761;   // row 0, 1 rank
constexpr int improved_grasp = 921;  // arrow to Nature's Grasp at 1
constexpr int moonfury = 790;        // Balance, needs 25 points
constexpr int natural_weapons = 791;
constexpr int omen = 788;              // row 2: 10 points in Balance and Natural Weapons 5/5
// Stands for the second tree in the tests that count points by tree.
constexpr int ferocity = 796;          // Feral Combat
constexpr int mark_of_the_wild = 821;  // Restoration
// Must stay an id that no druid tree has, because it drives the fallback wording in several tests.
constexpr int not_a_talent = 999999;

const TalentClass& druid() { return *talent_data().find_class(0, "DRUID"); }

// Gives a new build with no points spent, so what one test writes into spent or the level doesn't
// reach the next.
TalentBuild druid_build() { return TalentBuild(&druid(), talent_data().games[0]); }

// Only exactly 1 takes the singular; 0 and -1 take the plural.
TEST(TalentTexts, CountNoun) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "1 point"}, {0, "0 points"}, {3, "3 points"}, {-1, "-1 points"}, {51, "51 points"}};
    for (const auto& c : cases)
        EXPECT_EQ(count_noun_text(c.n, "point", "points"), c.text) << c.n;
}

TEST(TalentTexts, NamesListsAndSummary) {
    TalentBuild build = druid_build();
    EXPECT_EQ(talent_name_text(build, improved_wrath), "Improved Wrath");
    EXPECT_EQ(talent_name_text(build, not_a_talent), "That talent");
    EXPECT_EQ(talent_list_text(build, {{natures_grasp, 1}}), "Nature's Grasp 1/1");
    // The unknown id is skipped together with its separator, so the list doesn't start with a
    // stray "or".
    EXPECT_EQ(talent_list_text(build, {{not_a_talent, 1}, {natural_weapons, 5}, {natures_grasp, 1}}),
              "Natural Weapons 5/5 or Nature's Grasp 1/1");
    // With nothing known to name, the list is empty and doesn't fall back to "That talent".
    EXPECT_EQ(talent_list_text(build, {{not_a_talent, 1}}), "");
    // Counts go by the tree of each spent id, not by ranks, so one talent can stand for 31 points
    // here. With 20 more in Restoration the build has the full 51.
    build.spent = std::vector<int>(31, ferocity);
    build.spent.insert(build.spent.end(), 20, mark_of_the_wild);
    EXPECT_EQ(build_points_summary(build), "Druid 0 / 31 / 20");
}

TEST(TalentTexts, PointAddedAndRemoved) {
    TalentBuild build = druid_build();
    ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    // The build is read after the point went in. The first point belongs to level 10, so the fifth
    // one below belongs to level 14.
    EXPECT_EQ(point_added_text(build, improved_wrath), "Level 10: Improved Wrath 1/5.");
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    EXPECT_EQ(point_added_text(build, improved_wrath), "Level 14: Improved Wrath 5/5.");
    // An unknown talent has no rank or level to report, so the text is empty, while the removal
    // text below still says something with "That talent".
    EXPECT_EQ(point_added_text(build, not_a_talent), "");
    EXPECT_EQ(point_removed_text(build, improved_wrath), "Improved Wrath: one point taken back.");
    EXPECT_EQ(point_removed_text(build, not_a_talent), "That talent: one point taken back.");
}

// Outcomes are filled in by hand so that each wording can be checked without playing a build into
// that state. The build mainly supplies names and rank limits.
TEST(TalentTexts, RefusalByCode) {
    TalentBuild build = druid_build();
    build.spent = std::vector<int>(20, improved_wrath);
    auto outcome = [](int code, int talent) {
        TalentOutcome o;
        o.code = code;
        o.talent = talent;
        return o;
    };
    // The base for the two outcomes copied from it below, which change just the fields they are
    // about.
    TalentOutcome gate = outcome(5, moonfury);
    gate.needed = 25;
    gate.so_far = 20;
    gate.tree = 0;
    TalentOutcome no_tree = gate;
    // Trees are indexed from 0 to 2, so 3 names none and the text says "its tree". The 20 so far
    // is still printed, which shows that the number comes from the outcome and not from counting a
    // tree.
    no_tree.tree = 3;
    TalentOutcome one = gate;
    // A need of 1 must read "1 point", so this sentence has to go through the singular as well.
    one.needed = 1;
    one.so_far = 0;
    one.tree = 1;
    TalentOutcome arrow = outcome(6, improved_grasp);
    arrow.required = {{natures_grasp, 1}};
    // Here talent is the one whose point should be taken back, and blocking is the one that
    // depends on it. The sentence starts with the blocking talent.
    TalentOutcome blocked = outcome(8, natures_grasp);
    blocked.blocking = improved_grasp;
    TalentOutcome blocked_unknown = blocked;
    blocked_unknown.blocking = not_a_talent;
    const struct {
        TalentOutcome outcome;
        const char* text;
    } cases[] = {
        {outcome(0, improved_wrath), ""},
        {outcome(1, not_a_talent), "That talent is not in this class's trees."},
        {outcome(2, improved_wrath), "Improved Wrath already has every rank (5/5)."},
        {outcome(3, improved_wrath), "The plan is full: 51 points, one a level from 10 to 60."},
        {gate, "Moonfury needs 25 points in Balance first (20 so far)."},
        {no_tree, "Moonfury needs 25 points in its tree first (20 so far)."},
        {one, "Moonfury needs 1 point in Feral Combat first (0 so far)."},
        {arrow, "Improved Nature's Grasp needs Nature's Grasp 1/1 first."},
        {outcome(7, improved_wrath), "Improved Wrath has no points in this plan."},
        {blocked, "Improved Nature's Grasp needs this point of Nature's Grasp. Take that one back first."},
        {blocked_unknown, "That talent needs this point of Nature's Grasp. Take that one back first."},
        {outcome(9, improved_wrath), ""},
        {outcome(-1, improved_wrath), ""},
    };
    // Code 0 means the action went through, so it has no text, and codes outside the known range
    // such as 9 and -1 give an empty text too.
    for (const auto& c : cases)
        EXPECT_EQ(talent_refusal_text(build, c.outcome), c.text) << c.outcome.code;
}

TEST(TalentTexts, RefusalsOfRealActions) {
    TalentBuild build = druid_build();
    // A level gives its number minus 9 points, so level 10 gives one, which the next line uses up.
    // The second add is then refused for the level.
    build.set_level(10);
    ASSERT_EQ(build.add_point(improved_wrath).code, 0);
    EXPECT_EQ(talent_refusal_text(build, build.add_point(natures_grasp)),
              "Level 10 gives 1 point and all of them are planned. Pick a higher level to plan more.");
    build.set_level(12);
    // Level 12 gives 12 - 9 = 3 points, and these three fill it. The text switches to the plural
    // "points".
    build.spent = {improved_wrath, improved_wrath, improved_wrath};
    EXPECT_EQ(talent_refusal_text(build, build.add_point(natures_grasp)),
              "Level 12 gives 3 points and all of them are planned. Pick a higher level to plan more.");
    // Level 60 gives 51 points, so the level no longer stands in the way and the refusal for the
    // missing arrow talent shows.
    build.set_level(60);
    EXPECT_EQ(talent_refusal_text(build, build.add_point(improved_grasp)),
              "Improved Nature's Grasp needs Nature's Grasp 1/1 first.");

    // Either of two arrows is enough, and the refusal names both.
    const TalentData data = parse_talent_data(test::both_fixture_lines());
    ASSERT_TRUE(data.ok) << data.error;
    TalentBuild hunter(data.find_class(1, "HUNTER"), data.games[1]);
    // Ten points are spent, but none in Beast Mastery, so they don't count toward its five and the
    // text says 0 so far. Neither arrow is met either, which shows that the tree's points are
    // tested before the arrows.
    hunter.spent = std::vector<int>(5, 200001);
    hunter.spent.insert(hunter.spent.end(), 5, 300001);
    EXPECT_EQ(talent_refusal_text(hunter, hunter.add_point(100003)),
              "Either Way needs 5 points in Beast Mastery first (0 so far).");
    // Four of Top One and one of Top Two make the five points needed, so the first test passes.
    // Top One is at 4 of 5 and Top Two at 1 of 3, so neither arrow holds and both are offered.
    hunter.spent = {100001, 100001, 100001, 100001, 100002};
    const TalentOutcome both = hunter.add_point(100003);
    EXPECT_EQ(talent_refusal_text(hunter, both), "Either Way needs Top One 5/5 or Top Two 3/3 first.");
}

TEST(TalentTexts, OrderRows) {
    TalentBuild build = druid_build();
    build.spent = {improved_wrath, improved_wrath, not_a_talent};
    const std::vector<TalentOrderEntry> order = build.order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order_row_text(build, order[0]), "Level 10: Improved Wrath 1/5");
    EXPECT_EQ(order_row_text(build, order[1]), "Level 11: Improved Wrath 2/5");
    // An unknown id still takes up a level in the order. Its name becomes a question mark and its
    // rank limit 0, while its own count still runs, hence 1/0.
    EXPECT_EQ(order_row_text(build, order[2]), "Level 12: ? 1/0");
}

TEST(TalentTexts, PointsStatus) {
    TalentBuild build = druid_build();
    // Replaces the whole list of spent points, so a row doesn't inherit points from the one
    // before.
    const auto fill = [&](int balance, int feral, int restoration) {
        build.spent = std::vector<int>(balance, improved_wrath);
        build.spent.insert(build.spent.end(), feral, ferocity);
        build.spent.insert(build.spent.end(), restoration, mark_of_the_wild);
    };
    // Points given are the level minus 9. Level 60 gives 51, and 51 - 31 leaves 20; level 30 gives
    // 21, and 51 planned is 30 more than that. An exact match such as 11 of 11 at level 20 reads
    // as 0 left.
    const struct {
        int level, balance, feral, restoration;
        const char* text;
    } cases[] = {
        {60, 0, 31, 0, "Level 60: 51 points. 31 planned (0 / 31 / 0), 20 left."},
        {30, 14, 0, 37, "Level 30: 21 points. 51 planned (14 / 0 / 37), 30 more than this level gives."},
        {20, 5, 5, 1, "Level 20: 11 points. 11 planned (5 / 5 / 1), 0 left."},
        {10, 0, 0, 0, "Level 10: 1 point. 0 planned (0 / 0 / 0), 1 left."},
    };
    for (const auto& c : cases) {
        build.set_level(c.level);
        fill(c.balance, c.feral, c.restoration);
        EXPECT_EQ(points_status_text(build), c.text) << c.level;
    }
}

TEST(TalentTexts, ReadyBuildLabelAndLoaded) {
    // The ordered flag is left at its default, and the expected label shows that this means a
    // build with a real order.
    ReadyBuild ordered;
    ordered.title = "Feral leveling";
    ordered.main_tree = 1;
    ordered.description = "Cat and bear first.";
    ReadyBuild layout = ordered;
    layout.title = "Raid healer";
    layout.main_tree = 2;
    // Without an order the label gains its layout suffix and the loaded text explains that the
    // order shown was worked out from the rules.
    layout.ordered = false;
    // With an empty description the loaded text goes straight on to the layout sentence.
    layout.description.clear();
    ReadyBuild no_tree = ordered;
    // An index past the last tree drops the tree name and its colon from the label instead of
    // failing.
    no_tree.main_tree = 3;
    const struct {
        const ReadyBuild* build;
        const char* label;
        const char* loaded;
    } cases[] = {
        {&ordered, "Feral Combat: Feral leveling", "Loaded Feral leveling. Cat and bear first."},
        {&layout, "Restoration: Raid healer (level 60 layout only)",
         "Loaded Raid healer. This build gives the level 60 layout only. The order shown is one the talent rules "
         "allow."},
        {&no_tree, "Feral leveling", "Loaded Feral leveling. Cat and bear first."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ready_build_label(druid(), *c.build), c.label);
        EXPECT_EQ(ready_build_loaded_text(*c.build), c.loaded);
    }
    // Ties the handmade case to real data: the shipped build must give the same label.
    const ReadyBuild* shipped = druid().find_build("druid-feral");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(ready_build_label(druid(), *shipped), "Feral Combat: Feral leveling");
}

TEST(TalentTexts, HoverCard) {
    TalentBuild build = druid_build();
    build.spent = {improved_wrath, improved_wrath};
    const TalentTip top = talent_tip(build, improved_wrath);
    EXPECT_EQ(top.name, "Improved Wrath");
    EXPECT_EQ(top.rank, "Rank 2/5");
    // A first-row talent without an arrow needs nothing, so the field is empty.
    EXPECT_EQ(top.needs, "");
    EXPECT_EQ(top.note, "Wrath casts faster.");
    EXPECT_EQ(top.hint, "Left-click adds a rank. Right-click takes one back.");

    const TalentTip both = talent_tip(build, omen);
    EXPECT_EQ(both.name, "Omen of Clarity");
    EXPECT_EQ(both.rank, "Rank 0/1");
    // The points needed in the tree come first, then the arrow, with one line feed between them
    // and none at the end.
    EXPECT_EQ(both.needs, "Needs 10 points in Balance.\nNeeds Natural Weapons 5/5.");
    EXPECT_EQ(both.note, "");

    EXPECT_EQ(talent_tip(build, improved_grasp).needs, "Needs Nature's Grasp 1/1.");
    // Compares just the start, so further needs may follow the tree's.
    EXPECT_EQ(talent_tip(build, moonfury).needs.rfind("Needs 25 points in Balance.", 0), 0u);

    // An unknown talent gives an empty card, and even the click hint is gone.
    const TalentTip none = talent_tip(build, not_a_talent);
    for (const std::string* field : {&none.name, &none.rank, &none.needs, &none.note, &none.hint})
        EXPECT_EQ(*field, "");
}

TEST(TalentTexts, Sending) {
    EXPECT_EQ(class_mismatch_text("Alda", "Mage"), "Alda is a Mage. Pick that class to send a plan to this character.");
    EXPECT_EQ(no_class_character_text(0),
              "Corvane Hub has not seen a Classic character yet. Log in with Corvane Zovor turned on, log out, then "
              "come back here. You can still plan and copy the import text.");
    // Only the first sentence is compared, since that is where the game's name changes.
    EXPECT_EQ(no_class_character_text(1).rfind("Corvane Hub has not seen a WoW Forever character yet.", 0), 0u);
    EXPECT_EQ(wow_not_found_text(), "World of Warcraft was not found on this computer, so nothing was sent.");
    EXPECT_EQ(talent_sent_text("Feral leveling", "Alda"),
              "Sent \"Feral leveling\" for Alda. It shows on Class & Spec in the game after you log in or type "
              "/reload. Corvane Hub never spends talent points: you do that yourself in the game.");
    // Kinds 3 and 4 put the game's name into the sentence, while 1 and 5 read the same for both
    // games. Kinds 0, 2 and 6 have no failure text, so a caller gets an empty string for them.
    const struct {
        int kind, game;
        const char* text;
    } failures[] = {
        {1, 0, "The plan was refused, so nothing was sent."},
        {3, 0,
         "The Classic folder has no Interface/AddOns folder yet. Start the game once, then try again. Nothing was "
         "sent."},
        {3, 1,
         "The WoW Forever folder has no Interface/AddOns folder yet. Start the game once, then try again. Nothing was "
         "sent."},
        {4, 1, "WoW Forever was not found on this computer, so nothing was sent."},
        {5, 0, "The plan file could not be written. What was there before is still in place."},
        {0, 0, ""},
        {2, 0, ""},
        {6, 1, ""},
    };
    for (const auto& f : failures)
        EXPECT_EQ(talent_send_failure_text(f.kind, f.game), f.text) << f.kind << " " << f.game;
}

}  // namespace
}  // namespace hub
