/*
 * Checks how a plan table is built, from the fields common to all plans up to complete leveling
 * and profession plans. plan_common_fields makes the id and the first eight fields, and the two
 * plan builders put their own fields after these, so a change to the id or to the order shows in
 * several tests. Finished plans also go through lw::check_plan, where an empty result means
 * accepted. The character key that feeds the id comes from parse_character_key or
 * character_key_from_text, which split name and realm but differ in how they treat spaces.
 */
#include "planners/plans/plan_fields.h"

#include <gtest/gtest.h>

#include "core/addon/plan_file.h"
#include "planners/plans/leveling_guides.h"
#include "planners/plans/plan_tables.h"

namespace hub {
namespace {

const std::string stamp = "2024-05-01_12-30-00";

// Lists the keys in stored order, so comparing the result checks the order as well as the set of
// fields. The value must be a table.
std::vector<std::string> keys_of(const lw::Value& table) {
    std::vector<std::string> keys;
    for (const lw::Entry& entry : table.as_table()->entries)
        keys.push_back(entry.first.to_string());
    return keys;
}

const LevelingGuide& guide_named(const std::string& id) {
    for (const LevelingGuide& guide : leveling_guides()) {
        if (guide.id == id) return guide;
    }
    // Records the failure and then returns the first row, because a reference cannot be null; the
    // test goes on but is already marked as failed.
    ADD_FAILURE() << id;
    return leveling_guides().front();
}

TEST(PlanFields, IdsFromTypeNameRealmAndStamp) {
    struct Case {
        CharacterKey key;
        const char* type;
        const char* stamp;
        const char* id;
    };
    // An id is type, name, realm and stamp joined by hyphens. Spaces, punctuation and non-ASCII
    // bytes are dropped, then type is cut to 12 characters and name and realm to 16 each. An empty
    // name gives "x" and an empty realm "any", but a realm of "!!", which has nothing left after
    // cleaning, gives "x". The stamp keeps its digits, with a hyphen after the eighth and at most
    // 14 in all; an empty one gives "0".
    const Case cases[] = {
        {{1, "Thrall", "Nethergarde Keep"},
         "leveling",
         "2024-05-01_12-30-00",
         "leveling-Thrall-NethergardeKeep-20240501-123000"},
        {{0, "", ""}, "profession", "2024-05-01_12-30-00", "profession-x-any-20240501-123000"},
        {{0, "Abcdefghijklmnopqrst", "Abcdefghijklmnopqrst"},
         "leveling",
         "2024-05-01_12-30-00",
         "leveling-Abcdefghijklmnop-Abcdefghijklmnop-20240501-123000"},
        {{0, "O'Neil", "Shen'dralas"}, "leveling", "2024-05-01_12-30-00", "leveling-ONeil-Shendralas-20240501-123000"},
        {{0, "\xC3\x85nna", "!!"}, "a very long type name", "", "averylongtyp-nna-x-0"},
        {{0, "Ann", ""}, "spec", "12345678", "spec-Ann-any-12345678-"},
        {{0, "Ann", ""}, "spec", "1234", "spec-Ann-any-1234"},
        {{0, "Ann", ""}, "spec", "2024-05-01_12-30-00-99-88", "spec-Ann-any-20240501-123000"},
    };
    for (const Case& c : cases) {
        const lw::Value plan = plan_common_fields(c.key, c.type, "T", c.stamp);
        EXPECT_EQ(lw::string_field(plan, "id"), c.id) << c.key.name << " " << c.stamp;
    }
    // The longest id still passes the plan check's 64.
    const lw::Value longest = plan_common_fields({0, std::string(30, 'n'), std::string(30, 'r')}, std::string(30, 't'),
                                                 "T", "2024-05-01_12-30-00");
    // The sum is 12 + 16 + 16 for the cut parts, 15 for the stamp and 3 hyphens, which makes 62.
    // Raising any of the cuts by more than two in total would break the limit.
    EXPECT_EQ(lw::string_field(longest, "id").size(), 62u);
}

TEST(PlanFields, CommonFieldsInOrder) {
    const lw::Value plan = plan_common_fields({1, "Ann", "Realm"}, "leveling", "Title", stamp);
    EXPECT_EQ(keys_of(plan),
              (std::vector<std::string>{"id", "type", "title", "character", "realm", "flavor", "mode", "keep"}));
    EXPECT_EQ(lw::string_field(plan, "type"), "leveling");
    EXPECT_EQ(lw::string_field(plan, "title"), "Title");
    EXPECT_EQ(lw::string_field(plan, "character"), "Ann");
    EXPECT_EQ(lw::string_field(plan, "realm"), "Realm");
    EXPECT_EQ(lw::string_field(plan, "flavor"), "forever");
    EXPECT_EQ(lw::string_field(plan, "mode"), "replan");
    EXPECT_EQ(lw::string_field(plan, "keep"), "saved");
    // The key's number decides the flavor: 0 gives "era", while 1 and 2 both give "forever".
    EXPECT_EQ(lw::string_field(plan_common_fields({0, "Ann", ""}, "x", "T", stamp), "flavor"), "era");
    EXPECT_EQ(lw::string_field(plan_common_fields({2, "Ann", ""}, "x", "T", stamp), "flavor"), "forever");
}

TEST(PlanFields, CharacterKeys) {
    struct Case {
        const char* text;
        const char* realm_text;
        const char* name;
        const char* realm;
    };
    // The first hyphen splits name from realm, so later ones stay in the realm. A hyphen at either
    // end does not split, and the separate realm text is then used, unless it is all digits, which
    // counts as no realm. A realm found in the text wins over the separate one. Spaces are kept.
    const Case parsed[] = {
        {"Thrall-Nethergarde", "Other", "Thrall", "Nethergarde"},
        {"Ann-Two-Words", "", "Ann", "Two-Words"},
        {"-Ann", "Realm", "-Ann", "Realm"},
        {"Ann-", "Realm", "Ann-", "Realm"},
        {"Ann", "12345", "Ann", ""},
        {"Ann", "12a", "Ann", "12a"},
        {" Ann - Realm ", "", " Ann ", " Realm "},
    };
    for (const Case& c : parsed) {
        const CharacterKey key = parse_character_key(1, c.text, c.realm_text);
        EXPECT_EQ(key, (CharacterKey{1, c.name, c.realm})) << c.text;
    }
    // Typed text is trimmed as a whole and again on both sides of the hyphen. In " Ann- " the
    // hyphen becomes the last character after trimming, so nothing is split off.
    const Case typed[] = {
        {"Thrall-Nethergarde", "", "Thrall", "Nethergarde"},
        {" \tThrall - Nethergarde Keep\t ", "", "Thrall", "Nethergarde Keep"},
        {"-Ann", "", "-Ann", ""},
        {"Ann-", "", "Ann-", ""},
        {" Ann- ", "", "Ann-", ""},
        {"   ", "", "", ""},
    };
    for (const Case& c : typed)
        EXPECT_EQ(character_key_from_text(0, c.text), (CharacterKey{0, c.name, c.realm})) << c.text;
}

TEST(PlanTables, LevelingPlan) {
    const lw::Value plan = leveling_plan_table({1, "Thrall", "Nethergarde Keep"},
                                               guide_named("forever/alliance/human/01-elwynn-forest"), stamp);
    EXPECT_EQ(keys_of(plan), (std::vector<std::string>{"id", "type", "title", "character", "realm", "flavor", "mode",
                                                       "keep", "home", "guide", "steps"}));
    EXPECT_EQ(lw::string_field(plan, "id"), "leveling-Thrall-NethergardeKeep-20240501-123000");
    // The title is the guide's own, in the form without the faction.
    EXPECT_EQ(lw::string_field(plan, "title"), "Elwynn Forest (levels 1 to 11)");
    EXPECT_EQ(lw::string_field(plan, "home"), "guide");
    EXPECT_EQ(lw::string_field(plan, "guide"), "forever/alliance/human/01-elwynn-forest");
    const lw::Value* steps = lw::table_field_table(plan, "steps");
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->as_table()->entries.size(), 1u);
    // Steps are counted from 1, as in a Lua array, so this is the first and sole entry.
    const lw::Value* first = lw::table_get_index(*steps->as_table(), 1);
    ASSERT_NE(first, nullptr);
    const lw::Value* target = lw::table_field_table(*first, "target");
    ASSERT_NE(target, nullptr);
    // The target holds its kind and nothing more.
    EXPECT_EQ(target->as_table()->entries.size(), 1u);
    EXPECT_EQ(lw::string_field(*target, "kind"), "stop");
    EXPECT_TRUE(lw::check_plan(plan, nullptr).empty());
}

TEST(PlanTables, ProfessionPlan) {
    const lw::Value plan = send_profession_plan_table({0, "", ""}, "Mining", "fastest", "scratch", 300, stamp);
    EXPECT_EQ(keys_of(plan),
              (std::vector<std::string>{"id", "type", "title", "character", "realm", "flavor", "mode", "keep", "home",
                                        "profession", "strategy", "from", "goal", "steps"}));
    EXPECT_EQ(lw::string_field(plan, "id"), "profession-x-any-20240501-123000");
    EXPECT_EQ(lw::string_field(plan, "title"), "Mining to 300");
    EXPECT_EQ(lw::string_field(plan, "home"), "professions");
    EXPECT_EQ(lw::string_field(plan, "profession"), "Mining");
    EXPECT_EQ(lw::string_field(plan, "strategy"), "fastest");
    EXPECT_EQ(lw::string_field(plan, "from"), "scratch");
    // The goal is stored as a number, unlike the text fields around it, so it is read with
    // as_number.
    EXPECT_EQ(lw::table_get(*plan.as_table(), "goal")->as_number(), 300);
    // The steps table must be present even though it is empty.
    EXPECT_TRUE(lw::table_field_table(plan, "steps")->as_table()->entries.empty());
    // No character: the check refuses it before it reaches a file.
    EXPECT_FALSE(lw::check_plan(plan, nullptr).empty());
    const lw::Value named = send_profession_plan_table({0, "Ann", ""}, "First Aid", "cheapest", "current", 150, stamp);
    EXPECT_EQ(lw::string_field(named, "title"), "First Aid to 150");
    // The same kind of plan passes once it has a name, which shows that an empty realm and an
    // empty list of steps are acceptable to the check.
    EXPECT_TRUE(lw::check_plan(named, nullptr).empty());
}

TEST(PlanTables, ProfessionNames) {
    EXPECT_EQ(profession_names(), (std::vector<std::string>{"Mining", "Herbalism", "Skinning", "Tailoring",
                                                            "Leatherworking", "Blacksmithing", "Engineering", "Alchemy",
                                                            "Enchanting", "First Aid", "Cooking", "Fishing"}));
    // The list is one shared object, not a new copy for each call.
    EXPECT_EQ(&profession_names(), &profession_names());
}

}  // namespace
}  // namespace hub
