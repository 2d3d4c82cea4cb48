/*
 * Writes plans as short Lua tables, parses them and compares the exact problems that check_plan
 * and check_plan_file report. Checking works in layers: fields and steps of one plan, then the
 * file around a list of plans, then the checksum over the file's canonical text. That text does
 * not depend on the order of keys, so equal tables give equal checksums. Finished files are
 * compared byte for byte with stored fixtures. The limits on depth and number range come from the
 * canonical text, so they hold for plans and files alike.
 */
#include "core/addon/plan_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "tests/core/addon/addon_fixtures.h"

namespace lw {
namespace {

using test::addon_fixture;

// A value written as Lua text, so the cases below read like the tables they are.
Value lua(const std::string& text) {
    // The text becomes the right side of one assignment, because the parser reads whole files of
    // assignments rather than single values.
    const LuaParseResult parsed = parse_lua_text("V = " + text, lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    // A failed parse has no assignment to index, so an empty value goes back and the test carries
    // on to report its own mismatch.
    return parsed.ok() ? parsed.assignments[0].value : Value();
}

// The empty realm is deliberate: it means any realm, and only a missing realm or one that is not
// text is a problem.
const std::string good_fields =
    R"(id = "lvl-1", type = "leveling", title = "Westfall run", character = "Ana", realm = "", flavor = "era", )"
    R"(mode = "side-trip", keep = "saved")";
const std::string quest_step = R"({ target = { kind = "quest", id = 123, action = "accept" } })";

Value plan_with(const std::string& fields, const std::string& steps = "{ " + quest_step + " }") {
    // Empty steps text leaves the field out altogether, while "{}" writes a list with nothing in
    // it. The two are separate cases for a profession plan, and both are allowed there.
    return lua("{ " + fields + (steps.empty() ? "" : ", steps = " + steps) + " }");
}

// A good plan with one field set again (a later key replaces the earlier one in place).
Value good_plan_but(const std::string& change, const std::string& steps = "{ " + quest_step + " }") {
    // The change goes after the good fields because the later of two equal keys wins; put in
    // front, it would have no effect.
    return plan_with(good_fields + (change.empty() ? "" : ", " + change), steps);
}

// Drops the plan ids so that the tables can list plain sentences; the ids have a test of their
// own.
std::vector<std::string> messages(const std::vector<PlanProblem>& problems) {
    std::vector<std::string> out;
    for (const PlanProblem& problem : problems)
        out.push_back(problem.message);
    return out;
}

const std::string id_rule =
    "the plan id must be 1 to 64 letters, digits, dots, dashes or underscores, starting with a letter or digit";
const std::string title_rule = "the plan needs a title of at most 120 characters on one line";
const std::string goal_rule = "a profession plan's goal must be a whole skill number from 1 to 300";
const std::string fraction_rule = "the plan cannot be written for the game: a number is not a whole number in range";
const std::string no_steps = "the plan needs a list of steps";
const std::string no_target = "step 1 needs a target: a quest, place, item, talent, recipe or stop";

// The goal is left out on purpose, since each case adds its own and a plan without one must be
// reported.
const std::string profession_fields =
    R"(id = "p1", type = "profession", title = "Mining", character = "Ana", realm = "R", flavor = "forever", )"
    R"(mode = "replan", keep = "once", profession = "Mining", strategy = "cheapest", from = "current")";

TEST(AddonPlanCheck, TableOfPlans) {
    const std::string long_id(64, 'a');
    // Sixty letters of two bytes fill the title limit exactly, at 120 bytes, and show that bytes
    // above 0x7f do not break the one-line rule.
    std::string two_byte_title;
    for (int i = 0; i < 60; ++i)
        two_byte_title += "\xc3\xa9";
    struct Case {
        const char* what;
        Value plan;
        std::vector<std::string> expected;
    };
    // Problems come in a fixed order: the plan's fields, then the steps, then whether it can be
    // written at all. A goal of 1.5 shows two layers at once, failing its own rule and then the
    // whole-number rule that covers the entire plan. A step with an unusable target is reported
    // once and its conditions are skipped, so when = 5 adds nothing there. Numbers may run from
    // -2147483647 to 2147483647, and 2147483648 is refused.
    const std::vector<Case> cases = {
        {"good", good_plan_but(""), {}},
        {"id of 64 bytes", good_plan_but("id = \"" + long_id + "\""), {}},
        {"id of 65 bytes", good_plan_but("id = \"" + long_id + "a\""), {id_rule}},
        {"id of every allowed byte", good_plan_but(R"(id = "A.b-c_9")"), {}},
        {"id starting with a dash", good_plan_but(R"(id = "-a")"), {id_rule}},
        {"id starting with a dot", good_plan_but(R"(id = ".a")"), {id_rule}},
        {"id starting with an underscore", good_plan_but(R"(id = "_a")"), {id_rule}},
        {"id with a slash", good_plan_but(R"(id = "a/b")"), {id_rule}},
        {"id with a blank", good_plan_but(R"(id = "a b")"), {id_rule}},
        {"bad id and long title, id first",
         good_plan_but(R"(id = "-x", title = ")" + std::string(121, 't') + "\""),
         {id_rule, title_rule}},
        {"title of 120 bytes", good_plan_but("title = \"" + std::string(120, 't') + "\""), {}},
        {"title of 60 two-byte letters", good_plan_but("title = \"" + two_byte_title + "\""), {}},
        {"title with a tab", good_plan_but(R"(title = "a\tb")"), {title_rule}},
        {"title with a line feed", good_plan_but(R"(title = "a\nb")"), {title_rule}},
        {"no realm",
         plan_with(R"(id = "x", type = "hunt", title = "t", character = "c", flavor = "era", )"
                   R"(mode = "replan", keep = "once")"),
         {"the plan must say which realm it is for (empty text means any realm)"}},
        {"realm that is a number",
         good_plan_but("realm = 5"),
         {"the plan must say which realm it is for (empty text means any realm)"}},
        {"other words",
         good_plan_but(R"(type = "raid", character = "", flavor = "retail", mode = "x", keep = "y", home = "bank")"),
         {"the plan type must be leveling, hunt, spec, auction, places or profession",
          "the plan must say which character it is for", "the plan must say which game it is for: era or forever",
          "the plan's mode must be side-trip or replan", "the plan's keep flag must be saved or once",
          "the plan's home must be guide, classspec, professions, goto, auctions or pet"}},
        {"home that is not a string",
         good_plan_but("home = 5"),
         {"the plan's home must be guide, classspec, professions, goto, auctions or pet"}},
        {"profession plan, goal 300, no steps", plan_with(profession_fields + ", goal = 300", ""), {}},
        {"profession plan with an empty step list", plan_with(profession_fields + ", goal = 1", "{}"), {}},
        {"profession plan, goal 301", plan_with(profession_fields + ", goal = 301", ""), {goal_rule}},
        {"profession plan, goal 0", plan_with(profession_fields + ", goal = 0", ""), {goal_rule}},
        {"profession plan, goal 1.5", plan_with(profession_fields + ", goal = 1.5", ""), {goal_rule, fraction_rule}},
        {"profession plan, steps not a list", plan_with(profession_fields + ", goal = 9", "{ a = 1 }"), {no_steps}},
        {"profession plan at home elsewhere",
         plan_with(profession_fields + R"(, goal = 9, home = "guide")", ""),
         {"a profession plan's home must be professions"}},
        {"profession plan, home not a string",
         plan_with(profession_fields + ", goal = 9, home = 1", ""),
         {"the plan's home must be guide, classspec, professions, goto, auctions or pet"}},
        {"profession plan missing its own fields",
         plan_with(R"(id = "p2", type = "profession", title = "t", )"
                   R"(character = "c", realm = "", flavor = "era", )"
                   R"(mode = "replan", keep = "once")",
                   ""),
         {"a profession plan must name the profession, in at most 64 characters on one line",
          "a profession plan's strategy must be cheapest or fastest",
          "a profession plan must start from current or scratch", goal_rule}},
        {"leveling plan with no steps", good_plan_but("", "{}"), {no_steps}},
        {"leveling plan whose steps are text", good_plan_but("", "\"go\""), {no_steps}},
        {"a fraction anywhere", good_plan_but("extra = { 1, { 0.5 } }"), {fraction_rule}},
        {"the largest whole numbers", good_plan_but("extra = { 2147483647, -2147483647 }"), {}},
        {"one past the largest", good_plan_but("extra = 2147483648"), {fraction_rule}},
        {"a table mixing a list with names",
         good_plan_but("extra = { 1, a = 2 }"),
         {"the plan cannot be written for the game: a table mixes a list with names"}},
        {"unknown target kind: when is not tested",
         good_plan_but("", R"({ { target = { kind = "boss" }, when = 5 } })"),
         {no_target}},
        {"target that is not a table", good_plan_but("", R"({ { target = "quest" } })"), {no_target}},
        {"step that is not a table", good_plan_but("", "{ 7 }"), {no_target}},
        {"quest without id or action",
         good_plan_but("", R"({ { target = { kind = "quest", id = 0 } } })"),
         {"step 1 names no quest id", "step 1 must say accept, complete or turnin"}},
        {"talent without id",
         good_plan_but("", R"({ { target = { kind = "talent" } } })"),
         {"step 1 names no talent id"}},
        {"talent plan with a place",
         good_plan_but(R"(type = "spec")", R"({ { target = { kind = "place" } } })"),
         {"step 1 of a talent plan must be a talent"}},
        {"conditions that are fine",
         good_plan_but(
             "", R"({ { target = { kind = "stop" }, when = { minLevel = 3, maxLevel = 9, )"
                 R"(questDone = 1, questNotDone = 2, haveItem = { id = 5 }, lackItem = { id = 6, count = 2 } } } })"),
         {}},
        {"conditions that are wrong",
         good_plan_but("", R"({ { target = { kind = "stop" } }, { target = { kind = "item" }, when = { )"
                           R"(minLevel = 0, haveItem = { id = 5, count = 0 }, lackItem = 4, dance = true } } })"),
         {"step 2: the condition minLevel needs a whole number above zero",
          "step 2: the condition haveItem needs an item id (and a count above zero when it has one)",
          "step 2: the condition lackItem needs an item id (and a count above zero when it has one)",
          "step 2 has a condition the add-on does not know: dance"}},
        {"conditions that are a list",
         good_plan_but("", R"({ { target = { kind = "stop" }, when = { 1 } } })"),
         {"step 1 has conditions that are not a table of named fields"}},
    };
    // Whole lists are compared, so an extra, missing or reordered message fails the case named by
    // what.
    for (const Case& c : cases)
        EXPECT_EQ(messages(check_plan(c.plan, nullptr)), c.expected) << c.what;
}

TEST(AddonPlanCheck, ProblemsCarryThePlansIdUnchanged) {
    // The id breaks its own rule and the title is empty, which makes two problems. Both carry the
    // bad id as written, so a caller can still tell which plan is meant.
    const auto problems = check_plan(good_plan_but(R"(id = "-x", title = "")"), nullptr);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].plan_id, "-x");
    EXPECT_EQ(problems[1].plan_id, "-x");

    // Text, a list and a table that mixes names with a number key all stop the check at once with
    // a single problem. The last one has an id, yet the problem's plan_id stays empty.
    for (const Value& not_a_plan : {Value("x"), lua("{ 1, 2 }"), lua(R"({ id = "a", [3] = 1 })")}) {
        EXPECT_EQ(check_plan(not_a_plan, nullptr),
                  (std::vector<PlanProblem>{{"", "a plan is not a table of named fields"}}));
    }
}

TEST(AddonPlanCheck, QuestIdsOnlyWhenKnownAndOnlyForLeveling) {
    const QuestIds known = std::set<std::int64_t>{7, 9};
    // Left unset, this means the quest data could not be had, and it switches the check off just
    // as a null pointer does. It is not the same as a known set that lacks the quest.
    const QuestIds unknown;
    const Value plan = good_plan_but("");  // its quest is 123
    const std::vector<std::string> missing = {"step 1 names quest 123, which is not in Corvane Zovor's quest data"};
    EXPECT_EQ(messages(check_plan(plan, &known)), missing);
    EXPECT_TRUE(check_plan(plan, &unknown).empty());
    EXPECT_TRUE(check_plan(plan, nullptr).empty());
    // The same plan with the same missing quest passes as a hunt, because quest ids are looked up
    // for leveling plans only.
    EXPECT_TRUE(check_plan(good_plan_but(R"(type = "hunt")"), &known).empty());
    const QuestIds holding = std::set<std::int64_t>{123};
    EXPECT_TRUE(check_plan(plan, &holding).empty());
}

TEST(AddonPlanCheck, TooManyStepsAndEveryStepStillTested) {
    // Each of the 401 steps has a usable quest id but no action, so it yields exactly one problem.
    // With the message about the length that makes 402, and found[i] belongs to step i.
    std::string steps = "{ ";
    for (int i = 0; i < 401; ++i)
        steps += R"({ target = { kind = "quest", id = 5 } }, )";
    steps += "}";
    const std::vector<std::string> found = messages(check_plan(good_plan_but("", steps), nullptr));
    ASSERT_EQ(found.size(), 402u);
    EXPECT_EQ(found[0], "the plan has more than 400 steps");
    EXPECT_EQ(found[1], "step 1 must say accept, complete or turnin");
    EXPECT_EQ(found[401], "step 401 must say accept, complete or turnin");
}

TEST(AddonPlanFile, ChecksumsOfKnownTexts) {
    // "abc" and the empty plan file are given with the format; the Adler-32 half of "Wikipedia" is
    // the example of its definition; the rest were computed by an independent model of the rules.
    struct Case {
        std::string text;
        const char* checksum;
    };
    // Every byte value occurs once, including zero, which would end a C string early, and those
    // from 0x80 up, which are negative where char is signed.
    std::string all_bytes;
    for (int i = 0; i < 256; ++i)
        all_bytes += static_cast<char>(i);
    // The first eight digits are the Adler-32 half. For "abc" its low sum is 1 + 97 + 98 + 99 =
    // 295 (0127) and its high sum is 98 + 196 + 295 = 589 (024d), giving 024d0127. The 100,000
    // bytes of 0xff push the plain sum to 25,500,001, far past the modulus 65,521, so the
    // reduction is exercised as well.
    const std::vector<Case> cases = {
        {"", "0000000100001505"},
        {"abc", "024d01270b885c8b"},
        {"Wikipedia", "11e60398991022fc"},
        {all_bytes, "adf67f819a5b9485"},
        {std::string(100000, '\xff'), "149a302cc74bbc65"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_checksum(c.text), c.checksum) << c.text.size();
}

TEST(AddonPlanFile, CanonicalTextIgnoresOrder) {
    // Text is written as s, its length in bytes, a colon and the bytes; a number as n, its digits
    // and a semicolon. Keys are sorted, so this line and the next must give the same result.
    EXPECT_EQ(canonical_text(lua("{ b = 1, a = 2 }")).text, "{s1:an2;s1:bn1;}");
    EXPECT_EQ(canonical_text(lua("{ a = 2, b = 1 }")).text, "{s1:an2;s1:bn1;}");
    // Keys 1 to n make a list, written in brackets without the keys.
    EXPECT_EQ(canonical_text(lua("{ [2] = 2, [1] = 1 }")).text, "[n1;n2;]");
    // A key that begins another sorts first, so the order is the empty key, a, ab, b. Negative
    // zero loses its sign, or two equal tables could get different checksums.
    EXPECT_EQ(canonical_text(lua(R"({ ab = true, a = false, b = "x", [""] = -0 })")).text,
              "{s0:n0;s1:afs2:abts1:bs1:x}");
    // Lua's \200 is decimal, the byte 0xc8. It must sort after z (0x7a), which holds only when
    // bytes are compared as unsigned.
    EXPECT_EQ(canonical_text(lua(R"({ ["\200"] = 1, z = 2 })")).text, "{s1:zn2;s1:\xc8n1;}");
    EXPECT_EQ(canonical_text(Value()).reason, "a value is missing");
    // Infinity has no written form, so no text comes back.
    EXPECT_FALSE(canonical_text(Value(1.0 / 0.0)).text);

    // The value given has depth 0; a value at depth 13 cannot be written.
    auto nested = [](int tables) { return lua(std::string(tables, '{') + "1" + std::string(tables, '}')); };
    // Twelve tables put the number at depth 12, the deepest allowed; one more puts it at 13.
    EXPECT_TRUE(canonical_text(nested(12)).text);
    EXPECT_EQ(canonical_text(nested(13)).reason, "the table is nested too deep");
}

TEST(AddonPlanFile, GoldenTexts) {
    // A file with no plans and no stamp still gets a checksum, and it is this file's text that the
    // first fixture holds.
    const Value empty = plan_file_table({}, "");
    EXPECT_EQ(string_field(empty, "checksum"), "e8000cdbb554441f");
    EXPECT_EQ(plan_file_text(empty), addon_fixture("Plans-empty.lua"));

    // Two steps, one of them with a condition, bring nested tables into the stored text. A change
    // in indentation, key order or escaping shows up as a difference from the fixture.
    const Value one = plan_file_table(
        {good_plan_but("", "{ " + quest_step + R"(, { target = { kind = "place" }, when = { minLevel = 10 } } })")},
        "2026-01-02_03-04-05");
    EXPECT_EQ(plan_file_text(one), addon_fixture("Plans-one.lua"));
    // The file just built must pass its own check with the checksum required, which ties the
    // writer and the checker to the same rules.
    EXPECT_TRUE(check_plan_file(one, nullptr, true).empty());
}

TEST(AddonPlanFile, FileChecks) {
    const Value plan = good_plan_but("");
    // Goes through the real builder, so these files start with a matching checksum and the only
    // faults are those a test puts in.
    auto file_of = [](std::vector<Value> plans) { return plan_file_table(plans, "s"); };
    // The require flag decides only whether a missing checksum is a problem.
    auto file_messages = [](const Value& table, bool require) {
        return messages(check_plan_file(table, nullptr, require));
    };

    EXPECT_EQ(file_messages(Value("x"), true), std::vector<std::string>{"the plan file is not a table"});
    // Both faults in the outer table are reported together. The checksum is missing and required
    // here, yet no message about it follows.
    EXPECT_EQ(
        file_messages(lua("{ format = 2, plans = 1 }"), true),
        (std::vector<std::string>{"the plan file's format version must be 1", "the plan file has no list of plans"}));

    // Three plans with one id: a problem for the second and the third, naming that id.
    const auto twice = check_plan_file(file_of({plan, plan, plan}), nullptr, true);
    EXPECT_EQ(twice, (std::vector<PlanProblem>{{"lvl-1", "two plans in the file have the same id"},
                                               {"lvl-1", "two plans in the file have the same id"}}));

    // The 41 plans share an empty id, so many more problems follow. Only the first is compared,
    // which shows that the limit on plans is reported ahead of them.
    const Value too_many = file_of(std::vector<Value>(41, good_plan_but(R"(id = "")")));
    EXPECT_EQ(file_messages(too_many, true)[0], "the plan file has more than 40 plans");

    // Without a checksum entry the file passes only when no checksum is asked for.
    Value bare = lua(R"({ format = 1, stamp = "", plans = {} })");
    EXPECT_TRUE(check_plan_file(bare, nullptr, false).empty());
    EXPECT_EQ(file_messages(bare, true),
              std::vector<std::string>{"the plan file's check does not match what is in it"});
    Value edited = file_of({plan});
    // The checksum was made with the stamp "s", so changing one field makes it stale. The next
    // check does not require a checksum, but one that is present is compared all the same.
    table_set(*edited.as_table(), "stamp", "t");
    EXPECT_EQ(file_messages(edited, false),
              std::vector<std::string>{"the plan file's check does not match what is in it"});

    // Fine as a plan, two levels too deep inside the file.
    const Value deep = good_plan_but("extra = " + std::string(10, '{') + "1" + std::string(10, '}'));
    // Checked alone, the plan is depth 0, the ten tables take depths 1 to 10 and the number sits
    // at 11, within the limit of 12.
    EXPECT_TRUE(check_plan(deep, nullptr).empty());
    // In a file the plan itself moves to depth 2, below the file table and its list of plans, so
    // the same number ends up at 13.
    const Value deep_file = file_of({deep});
    // Without canonical text there is nothing to sum, so the field reads as empty. The check then
    // gives the reason, nesting, rather than saying the checksum does not match.
    EXPECT_EQ(string_field(deep_file, "checksum"), "");
    EXPECT_EQ(file_messages(deep_file, true),
              std::vector<std::string>{"the plan file cannot be checked: the table is nested too deep"});
}

}  // namespace
}  // namespace lw
