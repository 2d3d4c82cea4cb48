/*
 * Feeds Lua texts to read_profession_data and checks that each gives either a set of records or
 * one exact refusal sentence. Most texts start as a ProfText, which reads as it stands, and a
 * lambda alters its fields before text() joins them; a few broken ones are written by hand. The
 * refusal and acceptance tables mark the same borders from both sides, for instance format 1.5
 * against 1.4. The other tests compare the records themselves, down to a text that is read,
 * printed and read again.
 */
#include "planners/professions/data/prof_data_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "professions/data/prof_fixtures.h"

namespace hub {
namespace {

using test::ProfText;

// Only a beginning: it ends in a space because the parser's message is joined on behind it. The
// sentences below are complete errors and are compared letter for letter.
constexpr const char* not_plain = "The profession data is not plain data: ";
constexpr const char* no_table = "The profession data has no table of professions.";
constexpr const char* other_format = "The profession data is of a format this Corvane Hub does not read.";
constexpr const char* no_game = "The profession data does not say which game it is for.";
constexpr const char* no_numbers = "The profession data has no planner numbers.";
constexpr const char* no_professions = "The profession data has no professions.";
constexpr const char* names_none = "The profession data names no professions.";

// Changes the first place where the text occurs in a copy of usable_engine, so "= 60" reaches
// maxSegment. The text must occur: if it does not, the failure is recorded, and replace then
// throws std::out_of_range because npos lies past the end.
std::string engine_with(const std::string& replace, const std::string& by) {
    std::string engine(test::usable_engine);
    const std::size_t at = engine.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    return engine.replace(at, replace.size(), by);
}

// The text is held as a function, so it is built when the loop reaches the case. The error is the
// full sentence expected, including the parser's part where there is one.
struct Refusal {
    const char* what;
    std::function<std::string()> text;
    std::string error;
};

// Starts from a new ProfText at each call, so a field that one case resets is back in place for
// the next.
std::string changed(const std::function<void(ProfText&)>& change) {
    ProfText text;
    change(text);
    return text.text();
}

// The expected sentence names the first profession in order that fails: with Mining, Fishing and
// Alchemy offered, Mining is found and Fishing is reported, while Alchemy, missing as well, is not
// mentioned. Names and kinds are matched with their case, so "cooking" does not find Cooking.
TEST(ReadProfessionData, RefusesWithOneSentence) {
    // Format and maxSegment are judged by their rounded value: 1.5 becomes 2 and 0.4 becomes 0,
    // and both are refused. A string that looks like the right number, such as "1" for the format,
    // is not converted.
    const Refusal cases[] = {
        {"unfinished table", [] { return std::string("CorvaneHubProfessions = { [\"format\"] = 1,"); },
         std::string(not_plain) + "unfinished table"},
        {"code", [] { return std::string("CorvaneHubProfessions = os.exit()"); },
         std::string(not_plain) + "a name used as a value (code is not accepted)"},
        {"empty text", [] { return std::string(); }, no_table},
        {"another name", [] { return changed([](ProfText& t) { t.name = "CorvaneHubTalents"; }); }, no_table},
        {"not a table", [] { return std::string("CorvaneHubProfessions = \"professions\"\n"); }, no_table},
        {"no format", [] { return changed([](ProfText& t) { t.format.reset(); }); }, other_format},
        {"format 2", [] { return changed([](ProfText& t) { t.format = "2"; }); }, other_format},
        {"format 1.5", [] { return changed([](ProfText& t) { t.format = "1.5"; }); }, other_format},
        {"format the string 1", [] { return changed([](ProfText& t) { t.format = "\"1\""; }); }, other_format},
        {"format true", [] { return changed([](ProfText& t) { t.format = "true"; }); }, other_format},
        {"no game", [] { return changed([](ProfText& t) { t.game.reset(); }); }, no_game},
        {"game Era", [] { return changed([](ProfText& t) { t.game = "\"Era\""; }); }, no_game},
        {"game classic", [] { return changed([](ProfText& t) { t.game = "\"classic\""; }); }, no_game},
        {"game as a number", [] { return changed([](ProfText& t) { t.game = "1"; }); }, no_game},
        {"no engine", [] { return changed([](ProfText& t) { t.engine.reset(); }); }, no_numbers},
        {"engine not a table", [] { return changed([](ProfText& t) { t.engine = "60"; }); }, no_numbers},
        {"maxSegment 0.4", [] { return changed([](ProfText& t) { t.engine = engine_with("= 60", "= 0.4"); }); },
         no_numbers},
        {"maxSegment missing",
         [] { return changed([](ProfText& t) { t.engine = engine_with("[\"maxSegment\"] = 60,", ""); }); }, no_numbers},
        {"reliability 0", [] { return changed([](ProfText& t) { t.engine = engine_with("= 1.25", "= 0"); }); },
         no_numbers},
        {"secondsPerCraft negative",
         [] {
             return changed([](ProfText& t) {
                 t.engine = engine_with("[\"secondsPerCraft\"] = 3", "[\"secondsPerCraft\"] = -3");
             });
         },
         no_numbers},
        {"secondsPerCraft a string",
         [] {
             return changed([](ProfText& t) {
                 t.engine = engine_with("[\"secondsPerCraft\"] = 3", "[\"secondsPerCraft\"] = \"3\"");
             });
         },
         no_numbers},
        {"catchesPerPoint missing",
         [] {
             return changed([](ProfText& t) {
                 // The three numbers kept here are usable, so the missing bands alone cause the
                 // refusal. Keys such as secondsPerNode may be absent, as the accepted case with a
                 // band of 7 shows.
                 t.engine = "{ [\"maxSegment\"] = 60, [\"secondsPerCraft\"] = 3, [\"reliability\"] = 1.25 }";
             });
         },
         no_numbers},
        {"catchesPerPoint empty",
         [] {
             return changed([](ProfText& t) {
                 t.engine =
                     "{ [\"maxSegment\"] = 60, [\"secondsPerCraft\"] = 3, [\"reliability\"] = 1.25, "
                     "[\"catchesPerPoint\"] = {} }";
             });
         },
         no_numbers},
        {"catchesPerPoint with string keys only",
         [] {
             return changed([](ProfText& t) {
                 // Bands come from number keys. The entry under "a" is skipped although it looks
                 // like a band, which leaves the list empty.
                 t.engine =
                     "{ [\"maxSegment\"] = 60, [\"secondsPerCraft\"] = 3, [\"reliability\"] = 1.25, "
                     "[\"catchesPerPoint\"] = { [\"a\"] = { [\"catches\"] = 1 } } }";
             });
         },
         no_numbers},
        {"no professions", [] { return changed([](ProfText& t) { t.professions.reset(); }); }, no_professions},
        {"professions a list of names", [] { return changed([](ProfText& t) { t.professions = "\"Mining\""; }); },
         no_professions},
        {"no professions and nothing offered",
         [] {
             return changed([](ProfText& t) {
                 // With both fields gone, the sentence about the professions wins, so that table
                 // is checked before order is.
                 t.professions.reset();
                 t.order.reset();
             });
         },
         no_professions},
        {"empty professions", [] { return changed([](ProfText& t) { t.professions = "{}"; }); },
         "The profession data has nothing for Mining."},
        {"empty professions, empty order",
         [] {
             return changed([](ProfText& t) {
                 // The professions table exists, so order is looked at next, and as it offers
                 // nothing, no profession is looked up. With the usual order the same empty table
                 // gives the sentence for Mining.
                 t.professions = "{}";
                 t.order = "{}";
             });
         },
         names_none},
        {"empty order", [] { return changed([](ProfText& t) { t.order = "{}"; }); }, names_none},
        {"no order", [] { return changed([](ProfText& t) { t.order.reset(); }); }, names_none},
        {"order of numbers", [] { return changed([](ProfText& t) { t.order = "{ 1, 2 }"; }); }, names_none},
        {"offered but missing",
         [] { return changed([](ProfText& t) { t.order = R"({ "Mining", "Fishing", "Alchemy" })"; }); },
         "The profession data has nothing for Fishing."},
        {"case differs", [] { return changed([](ProfText& t) { t.order = R"({ "Mining", "cooking" })"; }); },
         "The profession data has nothing for cooking."},
        {"offered with empty ranks",
         [] {
             return changed([](ProfText& t) {
                 // Cooking has a single empty table as its rank, and that is enough: the list
                 // needs an entry, whatever the entry holds. Mining has a valid kind and fails for
                 // its empty list.
                 t.professions = R"({ ["Mining"] = { ["kind"] = "gathering", ["ranks"] = {} },
                                      ["Cooking"] = { ["kind"] = "crafting", ["ranks"] = { {} } } })";
             });
         },
         "The profession data has nothing for Mining."},
        {"offered without ranks",
         [] {
             return changed([](ProfText& t) {
                 // Mining is complete and comes first in order, so the check has to go on to the
                 // second name to find the gap.
                 t.professions = R"({ ["Mining"] = { ["kind"] = "gathering", ["ranks"] = { {} } },
                                      ["Cooking"] = { ["kind"] = "crafting" } })";
             });
         },
         "The profession data has nothing for Cooking."},
        {"another kind",
         [] {
             return changed([](ProfText& t) {
                 t.professions = R"({ ["Mining"] = { ["kind"] = "Gathering", ["ranks"] = { {} } },
                                      ["Cooking"] = { ["kind"] = "crafting", ["ranks"] = { {} } } })";
             });
         },
         "The profession data has nothing for Mining."},
        {"no kind",
         [] {
             return changed([](ProfText& t) {
                 t.professions = R"({ ["Mining"] = { ["kind"] = "gathering", ["ranks"] = { {} } },
                                      ["Cooking"] = { ["ranks"] = { {} } } })";
             });
         },
         "The profession data has nothing for Cooking."},
        {"profession that is no table",
         [] {
             return changed([](ProfText& t) {
                 t.professions = R"({ ["Mining"] = { ["kind"] = "gathering", ["ranks"] = { {} } },
                                      ["Cooking"] = "crafting" })";
             });
         },
         "The profession data has nothing for Cooking."},
    };
    for (const Refusal& c : cases) {
        const ProfDataResult result = read_profession_data(c.text());
        EXPECT_FALSE(result.data.has_value()) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
}

// The parser reports a message and a position, and the refusal passes on the message alone.
// Asserting a position above 0 makes sure that there was one to leave out.
TEST(ReadProfessionData, ShowsTheParsersMessageWithoutItsPosition) {
    const std::string text = "CorvaneHubProfessions = {\n  [\"format\"] = 1,\n  [\"game\"] = \"era\n}\n";
    const lw::LuaParseResult parsed = lw::parse_lua_text(text, lw::lua_file_limits);
    ASSERT_FALSE(parsed.ok());
    ASSERT_GT(parsed.error->position, 0u);
    const ProfDataResult result = read_profession_data(text);
    EXPECT_EQ(result.error, std::string(not_plain) + parsed.error->message);
    EXPECT_EQ(result.error, std::string(not_plain) + "a string runs over the end of the line");
}

TEST(ReadProfessionData, KeepsItsOwnLimits) {
    const lw::LuaLimits& limits = profession_text_limits;
    EXPECT_EQ(limits.max_values, 2'000'000u);
    EXPECT_EQ(limits.max_string_bytes, 1'048'576u);
    EXPECT_EQ(limits.max_table_entries, 1'000'000u);
    ProfText text;
    // One byte more than the limit, in a text that is otherwise the readable fixture, so the
    // length of this string is the sole cause of the refusal.
    text.extra = "  [\"note\"] = \"" + std::string(1'048'577, 'x') + "\",\n";
    EXPECT_EQ(read_profession_data(text.text()).error,
              std::string(not_plain) + "a string is longer than 1048576 bytes");
}

struct Accepted {
    const char* what;
    std::function<void(ProfText&)> change;
};

// The other side of the refusals: 1.4 and 0.6 both round to format 1, and maxSegment 0.6 rounds to
// 1. Empty ranks are let through here because order does not name Fishing.
TEST(ReadProfessionData, AcceptsWhatRoundsOrIsNotChecked) {
    // insert(1, ...) puts an entry just behind the opening brace of the professions text, so the
    // entry must end in its own comma. The optional has to hold a value, as it does in a new
    // ProfText.
    const Accepted cases[] = {
        {"as written", [](ProfText&) {}},
        {"format 1.4", [](ProfText& t) { t.format = "1.4"; }},
        {"format 0.6", [](ProfText& t) { t.format = "0.6"; }},
        {"game forever", [](ProfText& t) { t.game = "\"forever\""; }},
        {"maxSegment 0.6", [](ProfText& t) { t.engine = engine_with("= 60", "= 0.6"); }},
        {"no secondary", [](ProfText& t) { t.secondary.reset(); }},
        {"secondary not offered", [](ProfText& t) { t.secondary = R"({ "Fishing", "Nothing" })"; }},
        {"no items", [](ProfText& t) { t.items.reset(); }},
        {"items not a table", [](ProfText& t) { t.items = "5"; }},
        {"a profession not offered has no ranks",
         [](ProfText& t) { t.professions->insert(1, R"(["Fishing"] = { ["kind"] = "fishing", ["ranks"] = {} },)"); }},
        {"entries that are not professions",
         [](ProfText& t) { t.professions->insert(1, R"([1] = { ["kind"] = "fishing" }, ["Fishing"] = true,)"); }},
        {"unread keys",
         [](ProfText& t) {
             t.extra = R"(  ["sources"] = { ["a.lua"] = "1:2:3" }, ["foreverSource"] = "x",
)";
         }},
        {"a band that is no table",
         [](ProfText& t) {
             // The 7 is a list value, so the list is not empty and the check passes;
             // read_planner_numbers makes it a band of zeros. The engine numbers left out here are
             // not required.
             t.engine =
                 "{ [\"maxSegment\"] = 1, [\"secondsPerCraft\"] = 3, [\"reliability\"] = 1, "
                 "[\"catchesPerPoint\"] = { 7 } }";
         }},
    };
    for (const Accepted& c : cases) {
        ProfText text;
        c.change(text);
        const ProfDataResult result = read_profession_data(text.text());
        ASSERT_TRUE(result.data.has_value()) << c.what << ": " << result.error;
        EXPECT_EQ(result.error, "") << c.what;
    }
}

TEST(ReadProfessionData, ReadsTheWholeFixture) {
    const ProfDataResult result = read_profession_data(ProfText().text());
    ASSERT_TRUE(result.data) << result.error;
    const ProfData& data = *result.data;
    EXPECT_EQ(data.game, "era");
    EXPECT_EQ(data.order, (std::vector<std::string>{"Mining", "Cooking"}));
    EXPECT_EQ(data.secondary, (std::set<std::string>{"Cooking"}));

    // Compared as one record, so fields not set here must be at their defaults as well.
    // ownGatherWeight and reliability have to keep their fractions.
    PlannerNumbers engine;
    engine.maxSegment = 60;
    engine.secondsPerNode = 50;
    engine.secondsPerCraft = 3;
    engine.secondsPerCatch = 12;
    engine.copperPerSecond = 2;
    engine.ownGatherWeight = 0.15;
    engine.reliability = 1.25;
    engine.fishMargin = 70;
    engine.scoreCheapest = 1020;
    engine.scoreFastest = 1020;
    engine.catchesPerPoint = {{0, 74, 1}, {75, 300, 2}};
    EXPECT_EQ(data.engine, engine);

    ASSERT_EQ(data.professions.size(), 2u);
    const Profession& mining = data.professions.at("Mining");
    EXPECT_EQ(mining.name, "Mining");
    EXPECT_EQ(mining.kind, "gathering");
    EXPECT_FALSE(mining.verified);
    ASSERT_EQ(mining.ranks.size(), 4u);
    EXPECT_EQ(mining.ranks[3], (ProfRank{"Artisan", 300, 200, 0, 50000, "trainer", "", "", "", ""}));
    ASSERT_EQ(mining.nodes.size(), 1u);
    ProfNode vein;
    vein.name = "Copper Vein";
    // A written 0 has to come through as 0, since a node whose text gives no learn is read as 1.
    vein.learn = 0;
    vein.yellow = 25;
    vein.green = 50;
    vein.grey = 100;
    vein.usable = true;
    vein.ore = {"Copper Ore"};
    vein.oreIds = {2770};
    // The true says that the text gave a minimum level, which tells this 1 from the default of 1.
    // The last 0 is the skill, which the text leaves out.
    vein.zones = {ProfZone{"Dun Morogh", 1426, 139, true, 1, 12, 0}};
    EXPECT_EQ(mining.nodes[0], vein);
    EXPECT_EQ(mining.tools, (std::vector<std::int64_t>{2901}));
    EXPECT_TRUE(mining.recipes.empty());
    EXPECT_FALSE(mining.hasForever);

    const Profession& cooking = data.professions.at("Cooking");
    ASSERT_EQ(cooking.recipes.size(), 1u);
    EXPECT_EQ(cooking.recipes[0].name, "Charred Wolf Meat");
    EXPECT_EQ(cooking.recipes[0].reagents, (std::vector<Reagent>{{2672, 1}}));

    ASSERT_EQ(data.items.size(), 2u);
    EXPECT_EQ(data.items.at(2672).name, "Stringy Wolf Meat");
    EXPECT_EQ(data.items.at(2679).price, 8);
    EXPECT_TRUE(data.items.at(2679).hasPrice);
}

TEST(ReadProfessionData, KeepsAProfessionNotOfferedEvenWithoutRanks) {
    ProfText text;
    // Adds one entry under a string and one under a number. The map then holds Mining, Cooking and
    // Fishing, and Fishing stays despite its empty ranks because it is not offered.
    text.professions->insert(1, R"(["Fishing"] = { ["kind"] = "fishing", ["ranks"] = {} }, [3] = { ["kind"] = "x" },)");
    const ProfDataResult result = read_profession_data(text.text());
    ASSERT_TRUE(result.data) << result.error;
    ASSERT_NE(result.data->find_profession("Fishing"), nullptr);
    EXPECT_TRUE(result.data->find_profession("Fishing")->ranks.empty());
    EXPECT_EQ(result.data->professions.size(), 3u) << "the number key is no profession";
}

// Five entries go in and three come out. The key "118" is a string and is not converted, and the
// value of 159 is no table. Number keys are rounded, halves away from zero: 118.6 becomes 119 and
// -4.5 becomes -5.
TEST(ReadProfessionData, TakesItemsByWholeNumberKeysOnly) {
    ProfText text;
    text.items = R"({ ["118"] = { ["name"] = "keyed by a string" }, [118.6] = { ["name"] = "Minor Healing Potion" },
                      [159] = "not a table", [-4.5] = { ["name"] = "below zero" }, [1e300] = { ["name"] = "far" } })";
    const ProfDataResult result = read_profession_data(text.text());
    ASSERT_TRUE(result.data) << result.error;
    const auto& items = result.data->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.count(118), 0u);
    EXPECT_EQ(items.count(159), 0u);
    EXPECT_EQ(items.at(119).name, "Minor Healing Potion");
    EXPECT_EQ(items.at(-5).name, "below zero");
    // 1e300 is far above what a 64-bit id can hold, so the id stays at the greatest value of the
    // type.
    EXPECT_EQ(items.at(std::numeric_limits<std::int64_t>::max()).name, "far");
}

// 118.6 rounds to 119, so both entries claim one id. In ascending key order 119 would come last
// and "first" would win; the expected "second" shows that the later entry in the text replaces the
// earlier one.
TEST(ReadProfessionData, RepeatedItemIdsKeepTheLastInTextOrder) {
    ProfText text;
    text.items = R"({ [119] = { ["name"] = "first" }, [118.6] = { ["name"] = "second" } })";
    const ProfDataResult result = read_profession_data(text.text());
    ASSERT_TRUE(result.data) << result.error;
    ASSERT_EQ(result.data->items.size(), 1u);
    EXPECT_EQ(result.data->items.at(119).name, "second");
}

TEST(ReadProfessionData, ReadsTheKeysOnlyTheForeverTextHas) {
    ProfText text;
    text.game = R"("forever")";
    text.extra = R"(  ["foreverSource"] = "the Forever client's tables",
)";
    text.professions = R"({
    ["Mining"] = { ["kind"] = "gathering", ["ranks"] = { { ["name"] = "Apprentice", ["max"] = 75 } },
      ["forever"] = { ["checked"] = 10, ["learnDerived"] = 0.5, ["changed"] = 3, ["same"] = 7 },
      ["foreverGates"] = { ["Journeyman"] = { ["skill"] = 50, ["level"] = 0, ["cap"] = 150 },
                           ["Expert"] = { ["skill"] = 125, ["level"] = 10, ["cap"] = 225 }, [4] = { ["skill"] = 1 },
                           ["Artisan"] = "no table" } },
    ["Cooking"] = { ["kind"] = "crafting", ["ranks"] = { { ["name"] = "Apprentice", ["max"] = 75 } },
      ["forever"] = "not a table",
      ["recipes"] = {
        { ["id"] = 2538, ["name"] = "Charred Wolf Meat", ["classicName"] = "Charred Meat", ["learnDerived"] = true,
          ["learn"] = 10 },
        { ["id"] = 9999, ["name"] = "Gone", ["foreverMissing"] = true, ["classicSkillLine"] = "Blacksmithing" },
      } },
  })";
    const ProfDataResult result = read_profession_data(text.text());
    ASSERT_TRUE(result.data) << result.error;
    EXPECT_EQ(result.data->game, "forever");
    const Profession& mining = result.data->professions.at("Mining");
    EXPECT_TRUE(mining.hasForever);
    EXPECT_EQ(mining.foreverChecked, 10);
    // Written as 0.5, which rounds to 1. Under forever this key is a number, while in a recipe the
    // key of the same name is a flag.
    EXPECT_EQ(mining.foreverLearnDerived, 1);
    // The gate under the number 4 is skipped, but Artisan, whose value is no table, is kept with
    // zeros for skill, level and cap.
    const std::map<std::string, ProfGate> gates = {
        {"Artisan", {0, 0, 0}}, {"Expert", {125, 10, 225}}, {"Journeyman", {50, 0, 150}}};
    EXPECT_EQ(mining.foreverGates, gates);

    const Profession& cooking = result.data->professions.at("Cooking");
    EXPECT_FALSE(cooking.hasForever);
    EXPECT_EQ(cooking.foreverChecked, 0);
    EXPECT_TRUE(cooking.foreverGates.empty());
    ASSERT_EQ(cooking.recipes.size(), 2u);
    EXPECT_EQ(cooking.recipes[0].name, "Charred Wolf Meat") << "the name of this game, not the Classic Era one";
    EXPECT_TRUE(cooking.recipes[0].learnDerived);
    EXPECT_FALSE(cooking.recipes[0].foreverMissing);
    EXPECT_EQ(cooking.recipes[0].learn, 10);
    // Each of the two recipes sets one flag and lacks the other, so a flag carried over from one
    // entry to the next would show.
    EXPECT_TRUE(cooking.recipes[1].foreverMissing);
    EXPECT_FALSE(cooking.recipes[1].learnDerived);
}

TEST(ReadProfessionData, ReadsThePrintedValueToTheSameRecords) {
    ProfText fixture;
    // Holds a fractional key, a side price, a farm zone with a fraction and a string key that is
    // skipped. The printer gets the parsed value, where the key is still 118.6, so the second
    // reading has to round it again.
    fixture.items = R"({ [118.6] = { ["name"] = "Minor Healing Potion", ["sidePrice"] = { ["A"] = 5 },
                         ["farm"] = { { ["name"] = "Westfall", ["perKill"] = 0.333 } } }, ["x"] = 1 })";
    const std::string text = fixture.text();
    const ProfDataResult first = read_profession_data(text);
    ASSERT_TRUE(first.data) << first.error;

    const lw::LuaParseResult parsed = lw::parse_lua_text(text, lw::lua_file_limits);
    ASSERT_TRUE(parsed.ok());
    const std::string printed = lw::print_assignment("CorvaneHubProfessions", parsed.assignments[0].value) + "\n";
    // If the printer gave back the same text, the second reading would prove nothing. The fixture
    // opens with a comment line, which is not part of the parsed value.
    ASSERT_NE(printed, text);
    const ProfDataResult second = read_profession_data(printed);
    ASSERT_TRUE(second.data) << second.error;
    EXPECT_EQ(*second.data, *first.data);
}

}  // namespace
}  // namespace hub
