/*
 * Checks how a talent plan turns into an import text and back, and how it becomes a plan table
 * with an id. import_text joins a game tag, the class, a title and the points, then adds a check
 * value; read_import_text takes that apart and returns either points and title or a refusal
 * message. Most cases use the shipped druid, while the WoW Forever cases parse the small fixture
 * texts. Refusal cases get a correct check value from with_check where another rule is meant to be
 * the one that fails.
 */
#include "planners/talents/talent_import.h"

#include <gtest/gtest.h>

#include "planners/plans/plan_fields.h"
#include "talents/talent_fixtures.h"

namespace hub {
namespace {

// Comes from the shipped data, not from the fixtures, so expectations such as 762 being written as
// 1a change when that data changes. The result of find_class is dereferenced directly, so the
// class has to exist under game index 0.
const TalentClass& druid() { return *talent_data().find_class(0, "DRUID"); }
const TalentGame& era() { return talent_data().games[0]; }

// Adds a colon and the check value of the body as at least four lowercase hex digits. The value
// covers the body without that last colon, so a body with no points ends in a colon and gets a
// second one.
std::string with_check(const std::string& body) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", import_check_value(body));
    return body + ":" + hex;
}

TEST(TalentImportText, WritesTreeDigitsLettersAndTheCheck) {
    EXPECT_EQ(import_check_value("abc"), 0x7862u);
    // An empty title is written as Plan. Each point takes two characters, the tree's number and
    // the talent's letter in that tree, so two ranks of 762 give 1a1a.
    EXPECT_EQ(import_text(druid(), era(), "", {762, 762}), with_check("LW1:DRUID:Plan:1a1a"));
    // The colon and the bar become spaces, because a colon inside the title would look like the
    // end of the field.
    EXPECT_EQ(import_text(druid(), era(), "a:b|c", {}), with_check("LW1:DRUID:a b c:"));
    // The fallback to Plan looks at the title as given: a lone line feed is not empty, so it
    // becomes one space and stays.
    EXPECT_EQ(import_text(druid(), era(), "\n", {762}), with_check("LW1:DRUID: :1a"));
    // A carriage return is kept as it is, unlike the line feed above.
    EXPECT_EQ(import_text(druid(), era(), "x\ry", {762}), with_check("LW1:DRUID:x\ry:1a"));
    // One unknown id empties the whole result; the known 762 before it is not written alone.
    EXPECT_EQ(import_text(druid(), era(), "T", {762, 4242}), "");
    const std::string plain = import_text(druid(), era(), "Plan", {762});
    EXPECT_EQ(plain.size(), std::string("LW1:DRUID:Plan:1a:").size() + 4);

    const TalentData both = parse_talent_data(test::both_fixture_lines());
    const TalentClass& hunter = *both.find_class(1, "HUNTER");
    // Searching backwards from position 0 makes rfind a test of how the text starts. 200001 is the
    // first talent listed for the second tree, hence 2a.
    EXPECT_EQ(import_text(hunter, both.games[1], "", {200001}).rfind("LW2:HUNTER:Plan:2a:", 0), 0u);
}

TEST(TalentImportText, PrintsTheCheckWithFourDigits) {
    // Search a short title whose check is below 4096, and one whose check is 0.
    bool small_seen = false;
    // Tries T0, T1 and so on with no points until a small check value turns up.
    for (int i = 0; i < 5000 && !small_seen; ++i) {
        const std::string text = import_text(druid(), era(), "T" + std::to_string(i), {});
        const unsigned check = std::stoul(text.substr(text.size() - 4), nullptr, 16);
        // 4096 is 1000 in hex, so a smaller value needs a leading zero to fill four digits: 4095
        // has to appear as 0fff.
        if (check < 4096) {
            small_seen = true;
            EXPECT_EQ(text[text.size() - 4], '0') << text;
        }
    }
    EXPECT_TRUE(small_seen);

    // A title whose check is exactly 0 (found once by trying short titles).
    ASSERT_EQ(import_check_value("LW1:DRUID:Djl:"), 0u);
    // The double colon is the empty points field between the title's colon and the check's colon.
    EXPECT_EQ(import_text(druid(), era(), "Djl", {}), "LW1:DRUID:Djl::0000");
}

// Goes both ways for each shipped build: title and points must give the stored text exactly, and
// the stored text must give back the same title and the points in the same order.
TEST(ShippedTalentBuilds, StoredImportTextsAreTheirPointsUnderTheirTitles) {
    for (const TalentClass& c : talent_data().classes) {
        for (const ReadyBuild& build : c.builds) {
            EXPECT_EQ(import_text(c, era(), build.title, build.points), build.import_text) << build.id;
            const ImportRead read = read_import_text(c, era(), build.import_text);
            ASSERT_TRUE(read.ok) << build.id << ": " << read.message;
            EXPECT_EQ(read.points, build.points) << build.id;
            EXPECT_EQ(read.title, build.title);
        }
    }
}

TEST(TalentImportRead, ReadsAWowForeverTextBack) {
    const TalentData both = parse_talent_data(test::both_fixture_lines());
    ASSERT_TRUE(both.ok) << both.error;
    const TalentClass& hunter = *both.find_class(1, "HUNTER");
    const TalentGame& forever = both.games[1];
    const ReadyBuild& layout = hunter.builds.front();
    // The fixture build holds the single point 100001, the first letter of tree 1, which matches
    // the 1a in its stored text.
    EXPECT_EQ(import_text(hunter, forever, layout.title, layout.points), layout.import_text);

    // Either Way once five points are in the top row and one of its arrows holds.
    const std::vector<int> points = {100002, 100002, 100002, 100001, 200001, 100001, 300001, 100003};
    // The order of points matters here. Three of 100002 and two of 100001 make the five top-row
    // points that 100003 needs, and 100002 at 3/3 satisfies one arrow although 100001 is only at 2
    // of 5. The points in the other two trees sit in between to show that the order survives the
    // trip.
    const ImportRead read = read_import_text(hunter, forever, import_text(hunter, forever, "Mine", points));
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.points, points);
    // The check value is right, so the refusal comes from the LW1 tag, which belongs to the other
    // game.
    const ImportRead classic = read_import_text(hunter, forever, with_check("LW1:HUNTER:T:1a"));
    EXPECT_FALSE(classic.ok);
    EXPECT_EQ(classic.message, "That import text is for another game version than WoW Forever. Nothing was changed.");
}

TEST(TalentImportRead, RefusesAWrongTextWhole) {
    const std::string good = import_text(druid(), era(), "Mine", {762, 761});
    // Replaces 104 filler characters with 52 pairs of 1a, one point over the limit of 51. It also
    // exceeds the five ranks of that talent, so the expected message shows that the count is
    // tested before the talent rules.
    const std::string fifty_two = with_check("LW1:DRUID:T:" + std::string(104, 'a').replace(0, 104, [] {
        std::string s;
        for (int i = 0; i < 52; ++i)
            s += "1a";
        return s;
    }()));
    struct Case {
        std::string text;
        std::string message;
    };
    // Each row breaks the text in another place. The row built from the good text swaps its last
    // digit for 0, or for 1 if it was 0 already, so the check is wrong whatever the digit was. In
    // the Probe row with six pairs, the sixth asks for a rank beyond 5/5.
    const Case cases[] = {
        {"hello", "That is not a talent import text. Nothing was changed."},
        {with_check("LW2:DRUID:T:1a"),
         "That import text is for another game version than Classic. Nothing was changed."},
        {with_check("LW1:MAGE:T:1a"), "That import text is for another class than Druid. Nothing was changed."},
        {with_check("LW1:DRUID:T:1a1"), "That import text's points are cut short. Nothing was changed."},
        {fifty_two, "That import text has more than 51 points. Nothing was changed."},
        {good.substr(0, good.size() - 1) + (good.back() == '0' ? "1" : "0"),
         "That import text's check value does not match: it was changed or cut short. Nothing was changed."},
        {with_check("LW1:DRUID:T:1a4a"), "That import text names a talent Druid does not have. Nothing was changed."},
        {with_check("LW1:DRUID:T:1z"), "That import text names a talent Druid does not have. Nothing was changed."},
        // Texts that read well but that the planner would never have made.
        {"LW1:DRUID:Probe:1a1a1a1a1a1a:fc16",
         "That import text's points break the talent rules: Improved Wrath already has every rank (5/5). Nothing "
         "was changed."},
        {"LW1:DRUID:Probe:1p:f415",
         "That import text's points break the talent rules: Moonkin Form needs 30 points in Balance first (0 so far). "
         "Nothing was changed."},
        {with_check("LW1:DRUID:Mine:1c"),
         "That import text's points break the talent rules: Improved Nature's Grasp needs Nature's Grasp 1/1 first. "
         "Nothing was changed."},
        {with_check("LW1:DRUID::1a"), "That import text's title is not one Corvane Hub writes. Nothing was changed."},
        {with_check("LW1:DRUID:a|b:1a"),
         "That import text's title is not one Corvane Hub writes. Nothing was changed."},
        {with_check("LW1:DRUID:a\nb:1a"),
         "That import text's title is not one Corvane Hub writes. Nothing was changed."},
    };
    for (const Case& c : cases) {
        const ImportRead read = read_import_text(druid(), era(), c.text);
        EXPECT_FALSE(read.ok) << c.text;
        // A refused text hands back no points, not even the valid ones before the bad pair, so a
        // caller can't apply half a plan.
        EXPECT_TRUE(read.points.empty()) << c.text;
        EXPECT_EQ(read.message, c.message) << c.text;
    }
    const ImportRead read = read_import_text(druid(), era(), good);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.points, (std::vector<int>{762, 761}));
    // What import_text makes of odd titles reads back as it wrote them.
    const std::pair<std::string, std::string> titles[] = {{"", "Plan"}, {"a:b|c\nd", "a b c d"}, {"x\ry", "x\ry"}};
    // The first of each pair is the title given, the second the title expected back; they differ
    // where import_text replaces characters.
    for (const auto& [title, written] : titles) {
        const ImportRead again = read_import_text(druid(), era(), import_text(druid(), era(), title, {762}));
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(again.title, written);
    }
}

// Name and realm lose spaces and non-ASCII bytes and are cut to 14 characters, so Nethergarde Keep
// ends as NethergardeKee. A name with nothing left becomes x, an empty realm any and an empty
// stamp 0. The stamp keeps digits, letters, dots, underscores and hyphens, up to 24 characters.
TEST(TalentPlanId, SlugsTheNameRealmAndStamp) {
    struct Case {
        PlanHeader header;
        std::string id;
    };
    const Case cases[] = {
        {{"\xC3\x85nna", "", "", "2024-05-01_12-30-00"}, "spec-nna-any-2024-05-01_12-30-00"},
        {{"\xC3\x85\xC3\xA9", "Nethergarde Keep", "", "2024-05-01_12-30-00"},
         "spec-x-NethergardeKee-2024-05-01_12-30-00"},
        {{"Abcdefghijklmnopqrst", "", "", ""}, "spec-Abcdefghijklmn-any-0"},
        {{"A", "B", "", "2024/05 01:12.x_y-z-0123456789abcdef"}, "spec-A-B-2024050112.x_y-z-0123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spec_plan_id(c.header), c.id);
}

TEST(TalentPlanTable, HoldsTheCommonFieldsThenTheSteps) {
    std::vector<int> points = druid().builds.front().points;
    const PlanHeader header{"Ann", "", "Feral", "2024-05-01_12-30-00"};
    const lw::Value plan = talent_plan_table(druid(), points, header);
    ASSERT_EQ(plan.kind(), lw::Kind::table);
    const lw::Table& table = *plan.as_table();
    const char* keys[] = {"id",   "type", "title", "character", "realm", "flavor",
                          "mode", "keep", "home",  "class",     "steps"};
    // Stops the test on a wrong size, since the loop below indexes the entries by the expected
    // keys. The loop also pins their order.
    ASSERT_EQ(table.entries.size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(table.entries[i].first.as_string(), keys[i]);
    EXPECT_EQ(string_field(plan, "id"), "spec-Ann-any-2024-05-01_12-30-00");
    EXPECT_EQ(string_field(plan, "type"), "spec");
    // The table keeps the empty realm as it is; the word any stands in for it only inside the id.
    EXPECT_EQ(string_field(plan, "realm"), "");
    EXPECT_EQ(string_field(plan, "flavor"), "era");
    EXPECT_EQ(string_field(plan, "mode"), "replan");
    EXPECT_EQ(string_field(plan, "keep"), "saved");
    EXPECT_EQ(string_field(plan, "home"), "classspec");
    EXPECT_EQ(string_field(plan, "class"), "DRUID");
    const lw::Value* steps = table_field_table(plan, "steps");
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->as_table()->entries.size(), 51u);
    for (std::size_t i = 0; i < 51; ++i) {
        const lw::Entry& step = steps->as_table()->entries[i];
        // Step keys are the numbers 1 to 51, counted from one as in a Lua list, while points is
        // indexed from zero.
        EXPECT_EQ(step.first.as_number(), static_cast<double>(i + 1));
        const lw::Value* target = table_field_table(step.second, "target");
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(string_field(*target, "kind"), "talent");
        EXPECT_EQ(table_get(*target->as_table(), "id")->as_number(), points[i]);
    }
    const TalentData both = parse_talent_data(test::both_fixture_lines());
    // No game is passed in, so the flavor has to follow from the class. An empty list of points is
    // accepted.
    EXPECT_EQ(string_field(talent_plan_table(*both.find_class(1, "HUNTER"), {}, header), "flavor"), "forever");
}

// The key splits at its first hyphen, so Ann-Two-Words gives the realm Two-Words and the second
// argument is ignored. A hyphen at either end doesn't split; the whole key is then the name and
// the second argument the realm, unless it is just digits like 12345, which leaves the realm
// empty.
TEST(TalentPlanFields, SplitsCharacterKeysAndNamesGames) {
    struct Case {
        const char* key;
        const char* second;
        const char* name;
        const char* realm;
    };
    const Case cases[] = {{"Thrall-Nethergarde", "Other", "Thrall", "Nethergarde"},
                          {"Ann-Two-Words", "", "Ann", "Two-Words"},
                          {"-Ann", "Realm", "-Ann", "Realm"},
                          {"Ann-", "Realm", "Ann-", "Realm"},
                          {"Ann", "12345", "Ann", ""},
                          {"Ann", "", "Ann", ""},
                          {"", "R1", "", "R1"}};
    for (const Case& c : cases) {
        const CharacterKey key = parse_character_key(0, c.key, c.second);
        EXPECT_EQ(key.name, c.name) << c.key;
        EXPECT_EQ(key.realm, c.realm) << c.key;
    }
    EXPECT_EQ(flavor_name(0), "Classic");
    EXPECT_EQ(flavor_name(1), "WoW Forever");
    // An index that is no known game falls back to Classic.
    EXPECT_EQ(flavor_name(7), "Classic");
}

}  // namespace
}  // namespace hub
