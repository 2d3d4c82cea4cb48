/*
 * Checks what the planner learns about a character from saved Lua files: known recipes,
 * specialisation, whether it has Mining, and the skill levels at which recipes change colour. The
 * first tests parse short Lua texts and hand the tables straight to read_known_recipes. The later
 * ones write files into a temporary folder and call read_planner_character, which also has to find
 * the right file. The colours come from the account's table and the rest from the character's, and
 * each of the two has its own flag for having been read.
 */
#include "planners/professions/inputs/planner_character.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::TempFolder;

// The value of the text's first assignment; the text must read.
lw::Value lua_value(const std::string& text) {
    lw::LuaParseResult parsed = lw::parse_lua_text(text, lw::lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    // The EXPECT above does not stop the test, so an empty value is returned here instead of
    // taking the front of an empty list.
    if (!parsed.ok() || parsed.assignments.empty()) return {};
    return parsed.assignments.front().value;
}

// The parser reads assignments, so the bare table is given a name first. The account table is
// passed as null, which shows what the character's table gives alone.
PlannerCharacter from_character_table(const std::string& text, const std::string& profession = "Tailoring") {
    const lw::Value table = lua_value("T = " + text);
    return read_known_recipes(&table, nullptr, profession);
}

// The same for the account's table, with no character table.
PlannerCharacter from_account_table(const std::string& text, const std::string& profession = "Tailoring") {
    const lw::Value table = lua_value("T = " + text);
    return read_known_recipes(nullptr, &table, profession);
}

// A recipe counts as known when its key is a text of at most 200 characters and its value is
// anything but false, so 1 and "yes" mark it as well as true. The number key 7 and the recipe
// listed under Mining are left out.
TEST(ReadKnownRecipes, KnownRecipesAreTheMarkedNamesOfTheProfession) {
    // This name and the next lie on either side of the length limit: 200 characters are kept, and
    // with 201 the name is dropped, not cut short.
    const std::string longest(200, 'r');
    const std::string too_long(201, 'r');
    const PlannerCharacter read = from_character_table(R"({
        knownRecipes = {
            Tailoring = {
                ["Bolt of Linen Cloth"] = true,
                ["Brown Linen Vest"] = false,
                ["Heavy Linen Gloves"] = 1,
                ["Linen Bag"] = "yes",
                [")" + longest + R"("] = true,
                [")" + too_long + R"("] = true,
                [7] = true,
            },
            Mining = { ["Smelt Copper"] = true },
        },
    })");
    EXPECT_TRUE(read.character_file_read);
    EXPECT_FALSE(read.account_file_read);
    EXPECT_EQ(read.known_recipes,
              (std::set<std::string>{"Bolt of Linen Cloth", "Heavy Linen Gloves", "Linen Bag", longest}));

    // Recipes of another profession do not count, and a text where the table of names belongs
    // gives no recipes and no error.
    EXPECT_TRUE(
        from_character_table(R"({ knownRecipes = { Mining = { ["Smelt Copper"] = true } } })").known_recipes.empty());
    EXPECT_TRUE(
        from_character_table(R"({ knownRecipes = { Tailoring = "Bolt of Linen Cloth" } })").known_recipes.empty());
}

// A text of up to 64 characters is taken as it stands; 65 characters, a number or a table give an
// empty text.
TEST(ReadKnownRecipes, Specialisation) {
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {R"("Mooncloth Tailoring")", "Mooncloth Tailoring"},
        {"\"" + std::string(64, 's') + "\"", std::string(64, 's')},
        {"\"" + std::string(65, 's') + "\"", ""},
        {"3", ""},
        {"{ \"Mooncloth Tailoring\" }", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(from_character_table("{ profSpec = { Tailoring = " + c.value + " } }").specialisation, c.expected)
            << c.value;
    }
    // The specialisation of another profession is not used for the one asked about.
    EXPECT_EQ(from_character_table(R"({ profSpec = { Alchemy = "Elixir Master" } })").specialisation, "");
}

// Mining is looked for while the planner asks about Tailoring. Either list will do and the key
// does not matter, as x = "Mining" shows, but the match is exact in case, does not look into
// nested tables and needs a list, not a bare text.
TEST(ReadKnownRecipes, HasMiningFromEitherProfessionList) {
    const struct {
        std::string professions;
        bool has_mining;
    } cases[] = {
        {R"({ primary = { "Tailoring", "Mining" } })", true},
        {R"({ secondary = { "Cooking", "Mining" } })", true},
        {R"({ primary = { "Tailoring" }, secondary = { x = "Mining" } })", true},
        {R"({ primary = { "mining" } })", false},
        {R"({ primary = { { "Mining" } } })", false},
        {R"({ primary = "Mining" })", false},
        {R"({ other = { "Mining" } })", false},
        {R"("Mining")", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(from_character_table("{ professions = " + c.professions + " }").has_mining, c.has_mining)
            << c.professions;
    }
}

// Each number is judged alone: it must be a number from -100000 to 100000, and it is rounded to
// the nearest whole one, so 12.4 gives 12 and 12.5 gives 13. In "Edges" the two values outside the
// range are dropped while the other two stay.
TEST(ReadKnownRecipes, ColoursTakeOnlyTheGamesNumbers) {
    const std::string too_long(201, 'c');
    const PlannerCharacter read = from_account_table(R"({
        tradeObservations = {
            Tailoring = {
                ["Grey Only"] = { grey = 40 },
                ["Edges"] = { learn = 100000, yellow = 100000.5, green = -100000, grey = -100001 },
                ["Rounded"] = { learn = 12.4, yellow = 12.5, green = 12.6, grey = -3.2 },
                ["Texts"] = { learn = "5", yellow = true },
                ["Not A Table"] = 5,
                [")" + too_long + R"("] = { grey = 1 },
                [9] = { grey = 1 },
            },
            Mining = { ["Smelt Copper"] = { grey = 65 } },
        },
    })");
    EXPECT_TRUE(read.account_file_read);
    EXPECT_FALSE(read.character_file_read);
    // Three rows remain. "Texts" has no usable number and so gets no row at all, and the entry
    // that is no table, the name of 201 characters, the number key and the recipe under Mining are
    // left out too.
    ASSERT_EQ(read.colours.size(), 3u);
    // The values are in the order learn, yellow, green, grey. One that is missing stays without a
    // value and does not become 0, which would be a skill level.
    EXPECT_EQ(read.colours.at("Grey Only"), (RecipeColours{std::nullopt, std::nullopt, std::nullopt, 40}));
    EXPECT_EQ(read.colours.at("Edges"), (RecipeColours{100000, std::nullopt, -100000, std::nullopt}));
    EXPECT_EQ(read.colours.at("Rounded"), (RecipeColours{12, 13, 13, -3}));
}

TEST(ReadKnownRecipes, NoTablesReadNothing) {
    EXPECT_EQ(read_known_recipes(nullptr, nullptr, "Tailoring"), PlannerCharacter{});
    // A value that is not a table is treated like a missing one: the result equals a default
    // PlannerCharacter, with both flags off.
    const lw::Value text("CorvaneSuiteCharDB");
    EXPECT_EQ(read_known_recipes(&text, &text, "Tailoring"), PlannerCharacter{});
    // An empty table is still a file that was read.
    const lw::Value empty = lua_value("T = {}");
    const PlannerCharacter read = read_known_recipes(&empty, &empty, "Tailoring");
    EXPECT_TRUE(read.character_file_read);
    EXPECT_TRUE(read.account_file_read);
    EXPECT_TRUE(read.known_recipes.empty());
}

// A Classic Era folder with saved files; each per-character file knows one recipe named after
// where it lies, so a test sees which file was read.
struct SavedCharacterFiles {
    std::string flavour_folder() const { return temp.at("game/_classic_era_"); }
    lw::WowFlavor flavour() const { return lw::WowFlavor{lw::Flavor::classic_era, flavour_folder()}; }

    void character_file(const std::string& account, const std::string& realm, const std::string& name,
                        const std::string& file_name = "CorvaneSuite.lua") {
        temp.write(
            "game/_classic_era_/WTF/Account/" + account + "/" + realm + "/" + name + "/SavedVariables/" + file_name,
            "CorvaneSuiteCharDB = {\n\t[\"knownRecipes\"] = {\n\t\t[\"Tailoring\"] = {\n\t\t\t[\"" + account + " " +
                realm + " " + name + "\"] = true,\n\t\t},\n\t},\n}\n");
    }
    // The grey level is passed as text and written unquoted, so a test can put a fraction such as
    // 45.5 into the file.
    void account_file(const std::string& account, const std::string& grey,
                      const std::string& file_name = "CorvaneSuite.lua") {
        temp.write("game/_classic_era_/WTF/Account/" + account + "/SavedVariables/" + file_name,
                   "CorvaneSuiteDB = {\n\t[\"tradeObservations\"] = {\n\t\t[\"Tailoring\"] = {\n\t\t\t[\"Linen "
                   "Bag\"] = { [\"grey\"] = " +
                       grey + " },\n\t\t},\n\t},\n}\n");
    }

    // Static because read() uses it as a default argument, which a non-static member function
    // could not be. The account is fixed to ACCT1, so files under ACCT2 belong to somebody else.
    static CharacterRecord character(const std::string& realm = "Mistvale", const std::string& name = "Aldra") {
        CharacterRecord record;
        record.id = lw::CharacterId{"_classic_era_", "ACCT1", realm, name};
        return record;
    }

    // Reads from disk at each call, so a test can add files and read again.
    PlannerCharacter read(const CharacterRecord& record = character()) {
        return read_planner_character(*fs, flavour(), record, "Tailoring");
    }

    TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
};

// The file on the character's own realm wins wherever it stands among the others. Without one, a
// single file of that name on another realm is taken, but with two, such as Ashbury and Thornwood,
// there is no telling which is meant and none is read.
TEST(PlannerCharacterFiles, TheCharactersOwnRealmWinsAmongFilesOfItsName) {
    const struct {
        std::string what;
        std::vector<std::string> realms;  // of the files named Aldra in ACCT1
        std::set<std::string> known;
    } cases[] = {
        {"one file on its realm", {"Mistvale"}, {"ACCT1 Mistvale Aldra"}},
        {"its realm listed after another", {"Ashbury", "Mistvale"}, {"ACCT1 Mistvale Aldra"}},
        {"its realm listed before another", {"Mistvale", "Thornwood"}, {"ACCT1 Mistvale Aldra"}},
        {"among three", {"Ashbury", "Mistvale", "Thornwood"}, {"ACCT1 Mistvale Aldra"}},
        {"one file on another realm", {"Ashbury"}, {"ACCT1 Ashbury Aldra"}},
        {"two files, neither on its realm", {"Ashbury", "Thornwood"}, {}},
    };
    for (const auto& c : cases) {
        // New for each case, so the files of one case are not found by the next.
        SavedCharacterFiles files;
        for (const std::string& realm : c.realms)
            files.character_file("ACCT1", realm, "Aldra");
        // Another character on its realm never counts.
        files.character_file("ACCT1", "Mistvale", "Borin");
        const PlannerCharacter read = files.read();
        EXPECT_EQ(read.known_recipes, c.known) << c.what;
        // The flag follows the choice of file: when none was picked, it stays off although files
        // of that name exist.
        EXPECT_EQ(read.character_file_read, !c.known.empty()) << c.what;
    }
}

// Each decoy is wrong in one way: the right folder with another file name, or the right file name
// under another account.
TEST(PlannerCharacterFiles, EarlierNameFilesAndOtherAccountsAreNotRead) {
    SavedCharacterFiles files;
    files.character_file("ACCT1", "Mistvale", "Aldra", "Lanternway.lua");
    files.character_file("ACCT2", "Mistvale", "Aldra");
    files.account_file("ACCT1", "10", "Lanternway.lua");
    files.account_file("ACCT2", "20");
    EXPECT_EQ(files.read(), PlannerCharacter{});

    // Now the right file is there as well. Its grey level of 30 differs from the 10 and 20 of the
    // decoys, so the value read shows which file it came from.
    files.account_file("ACCT1", "30");
    const PlannerCharacter with_account = files.read();
    EXPECT_FALSE(with_account.character_file_read);
    EXPECT_TRUE(with_account.account_file_read);
    EXPECT_EQ(with_account.colours.at("Linen Bag").grey, 30);
}

TEST(PlannerCharacterFiles, BothFilesTogether) {
    SavedCharacterFiles files;
    files.character_file("ACCT1", "Mistvale", "Aldra");
    files.account_file("ACCT1", "45.5");
    const PlannerCharacter read = files.read();
    EXPECT_TRUE(read.character_file_read);
    EXPECT_TRUE(read.account_file_read);
    EXPECT_EQ(read.known_recipes, std::set<std::string>{"ACCT1 Mistvale Aldra"});
    // 45.5 from the account file is rounded up to 46, as for tables passed in directly.
    EXPECT_EQ(read.colours.at("Linen Bag").grey, 46);
}

// The character's file breaks off in the middle of an assignment and so does not parse. The
// account's file parses but lacks the expected table. Both end the same way, with the flags off
// and no data.
TEST(PlannerCharacterFiles, FilesThatDoNotReadOrLackTheTableGiveNothing) {
    SavedCharacterFiles files;
    files.temp.write("game/_classic_era_/WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
                     "CorvaneSuiteCharDB = { [\"knownRecipes\"] = ");
    files.temp.write("game/_classic_era_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua", "OtherDB = {}\n");
    EXPECT_EQ(files.read(), PlannerCharacter{});
    // No game folder at all.
    const lw::WowFlavor nowhere{lw::Flavor::classic_era, files.temp.at("none/_classic_era_")};
    EXPECT_EQ(read_planner_character(*files.fs, nowhere, SavedCharacterFiles::character(), "Tailoring"),
              PlannerCharacter{});
}

}  // namespace
}  // namespace hub
