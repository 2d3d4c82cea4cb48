/*
 * Holds the wording built by the plan text functions to exact strings, so a changed word, space or
 * full stop fails here. Summaries start from Lua source, which a small helper parses into the
 * value a plan is held in; the other texts come from plain names, counts, flags and flavour
 * indexes. The cases sit mainly in tables that pair an input, or a text already built, with what
 * is expected. Edge inputs stand beside the ordinary ones, because these functions answer odd
 * plans with a fallback text.
 */
#include "planners/plans/plan_texts.h"

#include <gtest/gtest.h>

#include "core/luatext/lua_reader.h"

namespace hub {
namespace {

// Parses one Lua expression by making it the right side of an assignment and taking the value of
// the first assignment read.
lw::Value lua(const std::string& text) {
    const lw::LuaParseResult parsed = lw::parse_lua_text("V = " + text, lw::lua_file_limits);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning lw::Value can't do.
    EXPECT_TRUE(parsed.ok()) << text;
    // After a failed parse there may be no first assignment to index, so an empty value goes back
    // and the test carries on to its own checks.
    return parsed.ok() ? parsed.assignments[0].value : lw::Value();
}

const std::string reload = "Plans show up in the game the next time you log in or type /reload.";

TEST(PlanTexts, SmallPieces) {
    EXPECT_EQ(plans_flavor_name(0), "Classic");
    EXPECT_EQ(plans_flavor_name(1), "WoW Forever");
    // Neither 2 nor -1 is refused: an index other than 0 falls to the WoW Forever name.
    EXPECT_EQ(plans_flavor_name(2), "WoW Forever");
    EXPECT_EQ(plans_flavor_name(-1), "WoW Forever");
    EXPECT_EQ(plan_count_text(0, "step", "steps"), "0 steps");
    EXPECT_EQ(plan_count_text(1, "step", "steps"), "1 step");
    EXPECT_EQ(plan_count_text(2, "step", "steps"), "2 steps");
    EXPECT_EQ(plan_name_text(""), "The plan");
    EXPECT_EQ(plan_name_text("Feral"), "\"Feral\"");

    // Lengths count from index 1 up to the first hole: steps has 1, 2, 3 and 5, so it gives 3, and
    // gap begins at 2, so it gives 0.
    const lw::Value plan = lua(R"({ steps = { 1, 2, 3, [5] = 5 }, gap = { [2] = 1 }, words = { a = 1 }, flat = 3 })");
    EXPECT_EQ(array_length(plan, "steps"), 3u);
    EXPECT_EQ(array_length(plan, "gap"), 0u);
    EXPECT_EQ(array_length(plan, "words"), 0u);
    EXPECT_EQ(array_length(plan, "flat"), 0u);
    EXPECT_EQ(array_length(plan, "missing"), 0u);
    // A value that is no table at all also counts as 0.
    EXPECT_EQ(array_length(lw::Value("steps"), "steps"), 0u);
}

TEST(PlanTexts, RefusalReasonsAsSentences) {
    // The first letter is raised only when it is a plain ASCII one, and a full stop is added
    // unless the text is empty or already ends in a full stop, exclamation mark or question mark.
    // The accented word keeps its first letter, which takes two bytes in UTF-8, but still gains
    // the full stop.
    const std::pair<const char*, const char*> cases[] = {
        {"the plan needs a title", "The plan needs a title."},
        {"step 1 names no quest id", "Step 1 names no quest id."},
        {"Already a sentence.", "Already a sentence."},
        {"stop!", "Stop!"},
        {"why?", "Why?"},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9."},
        {"1 thing", "1 thing."},
    };
    for (const auto& [reason, sentence] : cases)
        EXPECT_EQ(refusal_reasons_text(reason), sentence) << reason;
}

TEST(PlanTexts, Labels) {
    // Types match by exact case, so "Leveling" gets the same general label as an empty type.
    const std::pair<const char*, const char*> kinds[] = {
        {"leveling", "Leveling plan"},
        {"spec", "Talent plan"},
        {"profession", "Profession plan"},
        {"hunt", "Hunt"},
        {"auction", "Auction list"},
        {"places", "Place tour"},
        {"Leveling", "Plan"},
        {"", "Plan"},
    };
    for (const auto& [type, label] : kinds)
        EXPECT_EQ(plan_kind_label(type), label) << type;
    // A realm without a character name is not shown.
    EXPECT_EQ(plan_character_label("", "Realm"), "no character named");
    EXPECT_EQ(plan_character_label("Ann", ""), "Ann");
    EXPECT_EQ(plan_character_label("Ann", "Nethergarde Keep"), "Ann (Nethergarde Keep)");
}

TEST(PlanTexts, Summaries) {
    // Goals lose their fraction toward zero: 299.7 gives 299 and -2.5 gives -2, where rounding
    // down would give -3. 1e300 is held to a limit that fits a 64-bit integer, since converting a
    // larger double is undefined in C++. A goal given as a string is dropped, and "Fastest" with a
    // capital counts as no known strategy. A known guide shows its own title and levels, an
    // unknown one its id, and an empty one falls back to the step count.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ type = "profession", profession = "Mining", goal = 300 })",
         "Mining: Cheapest, from your skill, goal 300."},
        {R"({ type = "profession", profession = "Mining", strategy = "fastest", from = "scratch", goal = 299.7 })",
         "Mining: Fastest, from scratch, goal 299."},
        {R"({ type = "profession", profession = "Alchemy", strategy = "Fastest", from = "current", goal = "300" })",
         "Alchemy: Cheapest, from your skill."},
        {R"({ type = "profession", goal = -2.5 })", ": Cheapest, from your skill, goal -2."},
        {R"({ type = "profession", profession = "X", goal = 1e300 })",
         "X: Cheapest, from your skill, goal 9000000000000000000."},
        {R"({ type = "leveling", guide = "forever/alliance/human/01-elwynn-forest" })",
         "Guide: Elwynn Forest (levels 1 to 11)."},
        {R"({ type = "leveling", guide = "forever/horde/40-50/03-feralas" })", "Guide: Dustwallow Marsh (level 47)."},
        {R"({ type = "leveling", guide = "somewhere/else" })", "Guide: somewhere/else."},
        {R"({ type = "leveling", steps = { {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {} } })", "12 quest steps."},
        {R"({ type = "leveling", guide = "", steps = { {} } })", "1 quest step."},
        {R"({ type = "spec", steps = { {} } })", "1 talent point."},
        {R"({ type = "spec" })", "0 talent points."},
        {R"({ type = "hunt", steps = { {}, {} } })", "2 steps."},
        {R"({ type = "places", steps = { {} } })", "1 step."},
        {R"({ type = "auction" })", ""},
        {R"({ steps = 3 })", ""},
    };
    for (const auto& [plan, summary] : cases)
        EXPECT_EQ(plan_summary(lua(plan)), summary) << plan;
    // An empty value has no type to choose a summary by, so the text is empty.
    EXPECT_EQ(plan_summary(lw::Value()), "");
}

TEST(PlanTexts, ResultTexts) {
    // Pairs of std::string, because several expected texts are joined at run time and a pointer
    // into such a temporary would dangle. In plan_sent_text the first flag adds "again, in place
    // of the one sent before", and the second adds the note on the restarted file, after the
    // reload sentence. The flag of plan_file_write_failed_text separates a file that was written
    // but read back differently from one that was not written.
    const std::pair<std::string, std::string> cases[] = {
        {plan_sent_text("", 0, false, false), "Sent The plan to Classic. " + reload},
        {plan_sent_text("Feral", 1, true, false),
         "Sent \"Feral\" to WoW Forever again, in place of the one sent before. " + reload},
        {plan_sent_text("Feral", 0, false, true),
         "Sent \"Feral\" to Classic. " + reload +
             " The plan file that was there could not be read, so it was started again with this plan."},
        {plan_replaced_note(1), "It took the place of the one sent before for this character."},
        {plan_replaced_note(3), "It took the place of the 3 sent before for this character."},
        {plan_removed_text("Feral", 1),
         "Removed \"Feral\" from WoW Forever's plan file. A plan the game has already read stays on its Plans page "
         "until you remove it there."},
        {plan_removed_text("", 0),
         "Removed The plan from Classic's plan file. A plan the game has already read stays on its Plans page until "
         "you remove it there."},
        {plan_gone_text(0), "That plan is no longer in Classic's plan file."},
        {plan_refused_text("Feral"), "\"Feral\" was refused, so nothing was written."},
        {plan_refused_text(""), "The plan was refused, so nothing was written."},
        {plan_without_game_text(), "The plan does not say which game it is for, so it was not sent."},
        {game_not_found_text(1),
         "Corvane Hub did not find WoW Forever in your World of Warcraft folder, so nothing was sent."},
        {no_addons_folder_text(0),
         "The Classic folder has no Interface/AddOns folder, so nothing was sent. Install Corvane Zovor there first "
         "(Install or update), then send again."},
        {plan_file_full_text(1),
         "WoW Forever's plan file is full (40 plans). Remove one from the list below, then send again. Nothing was "
         "changed."},
        {plan_file_busy_text(0),
         "Classic's plan file could not be read just now (another program may be using it), so nothing was changed. "
         "Try again in a moment."},
        {plan_file_unreadable_text(1),
         "WoW Forever's plan file could not be read (it may have been changed by hand), so it was left as it is. "
         "Sending a plan starts the file again."},
        {plan_file_write_failed_text(0, true),
         "The plan file in the Classic folder was written but did not read back the same. Send the plan again."},
        {plan_file_write_failed_text(1, false),
         "The plan file in the WoW Forever folder could not be written. What was there is untouched."},
        {unreadable_copy_kept_text("/data/plans-unreadable-era-2026-01-02_03-04-05.lua"),
         "A copy of the file that could not be read was kept as /data/plans-unreadable-era-2026-01-02_03-04-05.lua."},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace hub
