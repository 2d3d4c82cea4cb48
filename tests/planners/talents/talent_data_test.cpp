/*
 * Pins down the parser that turns bar-separated lines into games, classes, trees, talents and
 * builds. The shipped lines are checked first by exact counts and shape, then the field helpers on
 * their own, then bad input and hand-made data. A line's meaning depends on those above it: a game
 * line opens a game, a class line belongs to the latest game, and a tree or talent line to the
 * latest class. The first bad line stops the parse with an error naming its number, counted from
 * 1, and leaves no classes behind.
 */
#include "planners/talents/talent_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "talents/talent_fixtures.h"

namespace hub {
namespace {

using test::alphabet52;

// --- the shipped lines -------------------------------------------------------------------------

TEST(ShippedTalentData, ParsesWithoutError) {
    const TalentData& data = talent_data();
    ASSERT_TRUE(data.ok) << data.error;
    EXPECT_EQ(data.error, "");
    // Compares addresses, not contents, so a fresh parse on the second call would fail here even
    // with equal data.
    EXPECT_EQ(&data, &talent_data()) << "parsed once, then the same value";
}

TEST(ShippedTalentData, HoldsTheClassicEraLinesOnly) {
    const std::vector<std::string> lines = built_in_talent_lines();
    ASSERT_EQ(lines.size(), 992u);
    std::map<std::string, int> kinds;
    // The first field is the line's kind, and splitting always yields at least one field, so index
    // 0 is valid even for an empty line.
    for (const std::string& line : lines)
        ++kinds[split_talent_line(line, '|')[0]];
    const std::map<std::string, int> expected = {{"game", 1}, {"class", 9}, {"tree", 27}, {"t", 432}, {"p", 65},
                                                 {"g", 369},  {"m", 27},    {"b", 31},    {"bp", 31}};
    // Comparing whole maps also refuses a kind that is not listed, such as the x lines for
    // left-out builds. The counts sum to the 992 lines above.
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(lines.front(), "game|era|LW1|10|60|51|" + alphabet52);

    const TalentData& data = talent_data();
    EXPECT_TRUE(data.has_game(0));
    EXPECT_FALSE(data.has_game(1));
    EXPECT_TRUE(data.classes_of(1).empty());
    EXPECT_EQ(no_talent_data_text(1), "No talent data for WoW Forever in this build.");
    const TalentGame& era = data.games[0];
    EXPECT_EQ(era.tag, "LW1");
    EXPECT_EQ(era.alphabet, alphabet52);
    EXPECT_EQ(era.first_level, 10);
    EXPECT_EQ(era.max_level, 60);
    EXPECT_EQ(era.points, 51);
}

TEST(ShippedTalentData, HoldsTheExampleLinesByteForByte) {
    const std::vector<std::string> lines = built_in_talent_lines();
    for (const char* example :
         {"class|DRUID|Druid|7", "tree|1|Balance", "t|762|1|0|0|5|136006|16814|Improved Wrath|Wrath casts faster.",
          "t|761|1|0|1|1|136063|16689|Nature's Grasp|", "p|921|761|1", "g|787|1|5"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), example), lines.end()) << example;
    }
    const TalentClass* druid = talent_data().find_class(0, "DRUID");
    ASSERT_NE(druid, nullptr);
    ASSERT_EQ(druid->trees[0].talents.size(), 16u);
    // Rebuilds the group line from the parsed tree, so the ids must stand in the same order in
    // both places, with one blank between them.
    std::string balance_group = "m|1|";
    for (std::size_t i = 0; i < druid->trees[0].talents.size(); ++i) {
        balance_group += (i ? " " : "") + std::to_string(druid->trees[0].talents[i]);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), balance_group), lines.end());

    const ReadyBuild* feral = druid->find_build("druid-feral");
    ASSERT_NE(feral, nullptr);
    // Trees are indexed from 0 here, so 1 is Feral Combat, although tree lines count from 1.
    EXPECT_EQ(feral->main_tree, 1);
    EXPECT_TRUE(feral->ordered);
    EXPECT_FALSE(feral->level60);
    EXPECT_EQ(feral->title, "Feral leveling");
    EXPECT_EQ(feral->points.size(), 51u);
}

// One expected row per class. Arrows and gates are totals over all the class's talents; the other
// numbers are sizes of lists the class holds itself.
struct ClassCounts {
    const char* token;
    const char* name;
    const char* trees[3];
    std::size_t talents, arrows, gates, groups, builds, left_out;
};

// Classic Era column of the class table.
const ClassCounts era_counts[] = {
    {"DRUID", "Druid", {"Balance", "Feral Combat", "Restoration"}, 47, 10, 40, 3, 3, 0},
    {"HUNTER", "Hunter", {"Beast Mastery", "Marksmanship", "Survival"}, 46, 6, 39, 3, 4, 0},
    {"MAGE", "Mage", {"Arcane", "Fire", "Frost"}, 49, 7, 41, 3, 4, 0},
    {"PALADIN", "Paladin", {"Holy", "Protection", "Retribution"}, 44, 5, 38, 3, 3, 0},
    {"PRIEST", "Priest", {"Discipline", "Holy", "Shadow"}, 47, 7, 40, 3, 3, 0},
    {"ROGUE", "Rogue", {"Assassination", "Combat", "Subtlety"}, 51, 7, 43, 3, 4, 0},
    {"SHAMAN", "Shaman", {"Elemental", "Enhancement", "Restoration"}, 46, 5, 40, 3, 3, 0},
    {"WARLOCK", "Warlock", {"Affliction", "Demonology", "Destruction"}, 50, 9, 43, 3, 3, 0},
    {"WARRIOR", "Warrior", {"Arms", "Fury", "Protection"}, 52, 9, 45, 3, 4, 0},
};

TEST(ShippedTalentData, EveryClassHasItsCounts) {
    const TalentData& data = talent_data();
    // Must hold before the loop, which indexes the classes by the table's position. The table
    // therefore has to stay in the order of the data.
    ASSERT_EQ(data.classes.size(), 9u);
    for (std::size_t i = 0; i < std::size(era_counts); ++i) {
        const ClassCounts& want = era_counts[i];
        SCOPED_TRACE(want.token);
        const TalentClass& c = data.classes[i];
        EXPECT_EQ(c.game, 0);
        EXPECT_EQ(c.token, want.token);
        EXPECT_EQ(c.name, want.name);
        EXPECT_EQ(c.rows, 7);
        ASSERT_EQ(c.trees.size(), 3u);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(c.trees[t].name, want.trees[t]);
        // Arrow and gate lines end up on the talent they restrict, so the class totals have to be
        // summed.
        std::size_t arrows = 0, gates = 0;
        for (const Talent& talent : c.talents) {
            arrows += talent.arrows.size();
            gates += talent.gates.size();
        }
        EXPECT_EQ(c.talents.size(), want.talents);
        EXPECT_EQ(arrows, want.arrows);
        EXPECT_EQ(gates, want.gates);
        EXPECT_EQ(c.groups.size(), want.groups);
        EXPECT_EQ(c.builds.size(), want.builds);
        EXPECT_EQ(c.left_out.size(), want.left_out);
    }
}

TEST(ShippedTalentData, HasTheClassicEraShape) {
    int empty_texts = 0;
    for (const TalentClass& c : talent_data().classes) {
        SCOPED_TRACE(c.token);
        // Groups 1, 2 and 3, each the whole tree of that number.
        ASSERT_EQ(c.groups.size(), 3u);
        for (int t = 0; t < 3; ++t) {
            ASSERT_TRUE(c.groups.count(t + 1));
            // Compares vectors, so the order of the talents must match as well as the set.
            EXPECT_EQ(c.groups.at(t + 1), c.trees[t].talents);
        }
        for (const Talent& talent : c.talents) {
            SCOPED_TRACE(talent.name);
            EXPECT_LT(talent.id, 2000);
            EXPECT_GE(talent.max_rank, 1);
            EXPECT_LE(talent.max_rank, 5);
            EXPECT_LE(talent.row, 6);
            EXPECT_LE(talent.column, 3);
            // Empty texts are allowed, so they are tallied over all classes and compared with one
            // total at the end, which notices a text lost or gained.
            empty_texts += talent.text.empty() ? 1 : 0;
            // Top-row talents are free to take. A lower one has a single gate on its own tree: row
            // 3, for example, asks for 15 points. The group number is the tree index plus one.
            if (talent.row == 0) {
                EXPECT_TRUE(talent.gates.empty());
            } else {
                ASSERT_EQ(talent.gates.size(), 1u);
                EXPECT_EQ(talent.gates[0].group, talent.tree + 1);
                EXPECT_EQ(talent.gates[0].points, 5 * talent.row);
            }
        }
        for (const ReadyBuild& build : c.builds) {
            SCOPED_TRACE(build.id);
            EXPECT_EQ(build.points.size(), 51u);
            EXPECT_TRUE(build.ordered);
            std::string lower = c.token;
            // Adding 32 lowers ASCII capitals and would spoil other characters, so this relies on
            // tokens being plain upper-case letters: DRUID becomes druid.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return ch + 32; });
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(build.id.rfind(lower + "-", 0), 0u);
            // The size is tested first because subtracting 2 from a shorter unsigned length would
            // wrap round and make compare throw.
            const bool ends_in_60 = build.id.size() > 2 && build.id.compare(build.id.size() - 2, 2, "60") == 0;
            EXPECT_EQ(build.level60, ends_in_60);
            if (build.level60) {
                EXPECT_NE(build.title.find("at level 60"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(empty_texts, 77);
}

TEST(ShippedTalentData, ListsClassesByNameAndFindsThemByToken) {
    const TalentData& data = talent_data();
    std::vector<std::string> names;
    for (const TalentClass* c : data.classes_of(0))
        names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Druid", "Hunter", "Mage", "Paladin", "Priest", "Rogue", "Shaman",
                                               "Warlock", "Warrior"}));
    // Lookup goes by the exact token, so the display name finds nothing, and neither does the
    // right token under the wrong game.
    EXPECT_EQ(data.find_class(0, "Druid"), nullptr);
    EXPECT_EQ(data.find_class(1, "DRUID"), nullptr);
    const TalentClass* druid = data.find_class(0, "DRUID");
    ASSERT_NE(druid, nullptr);
    EXPECT_EQ(druid->find_talent(762)->name, "Improved Wrath");
    EXPECT_EQ(druid->find_talent(999999), nullptr);
    EXPECT_EQ(druid->find_build("no-such-build"), nullptr);
}

// --- small pieces ------------------------------------------------------------------------------

TEST(TalentLineFields, SplitKeepsEmptyFields) {
    // An empty line is one empty field, not none.
    EXPECT_EQ(split_talent_line("", '|'), std::vector<std::string>{""});
    // A bar at the end adds an empty last field. That is how the parser can tell a line with one
    // bar too many by its field count.
    EXPECT_EQ(split_talent_line("a||b|", '|'), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(TalentLineFields, NumbersAreOneToNineDigits) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Nine digits reach at most 999,999,999, which fits a 32-bit int, while ten digits could
    // overflow it. Leading zeros are read as decimal, so 007 is 7, and signs and blanks are
    // refused.
    const Case cases[] = {{"007", true, 7},         {"123456789", true, 123456789},
                          {"1234567890", false, 0}, {"", false, 0},
                          {" 1", false, 0},         {"1 ", false, 0},
                          {"+1", false, 0},         {"-1", false, 0},
                          {"1a", false, 0}};
    for (const Case& c : cases) {
        int value = -5;
        EXPECT_EQ(parse_talent_number(c.text, value), c.ok) << '"' << c.text << '"';
        // The value is compared on success alone; what a refused number leaves in it is not
        // promised here.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(TalentLineFields, IdListsTakeSingleBlanks) {
    // Starts non-empty to show that reading an empty list clears what was there and still
    // succeeds.
    std::vector<int> ids = {9};
    EXPECT_TRUE(parse_id_list("", ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(parse_id_list("1 22 333", ids));
    EXPECT_EQ(ids, (std::vector<int>{1, 22, 333}));
    // Two blanks together, or one at either end, would mean an empty id between them, which is not
    // a number.
    for (const char* bad : {"1  2", " 1", "1 ", "1,2"})
        EXPECT_FALSE(parse_id_list(bad, ids)) << bad;
}

// --- the parser's refusals ---------------------------------------------------------------------

std::vector<std::string> with(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    // Works on its own copy, so the caller's fixture stays whole for the next case. The position
    // counts from 0 and may equal the size, which appends; the new line is then number `at` + 1 in
    // error texts.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    return lines;
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t at, const std::string& line) {
    lines[at] = line;
    return lines;
}

// A case holds its own full list of lines, and its error is compared as whole text, number
// included.
struct Refusal {
    const char* what;
    std::vector<std::string> lines;
    std::string error;
};

TEST(TalentParser, RefusesEveryBadLineNamingItAndWhy) {
    using test::era_fixture_lines;
    const auto era = era_fixture_lines();
    const std::size_t n = era.size();
    // The number of a line appended to the fixture. Faults that show only once all lines are read
    // are reported one past the last line, so a fixture with one line appended gives n + 2 for
    // those.
    const std::string end = std::to_string(n + 1);
    // A tree holds at most 48 squares, so the letters run out first only with a short alphabet.
    const std::vector<std::string> many_talents = {
        "game|era|LW1|10|60|3|abc", "class|DRUID|Druid|7", "tree|1|A",          "t|1|1|0|0|1|1|1|A|",
        "t|2|1|0|1|1|1|1|B|",       "t|3|1|0|2|1|1|1|C|",  "t|4|1|0|3|1|1|1|D|"};
    std::vector<std::string> two_trees(era.begin(), era.begin() + 10);  // up to Ferocity
    // A build line must be followed by its points. Here the input ends instead, which has to be
    // noticed without a next line to trigger it.
    std::vector<std::string> last_b = with(era, n, "b|x|1|1|0|Title||LW1:DRUID:Title::0000");
    const std::string forever_game = "game|forever|LW2|10|60|51|" + alphabet52;
    // A tree counts its letters in its own game's alphabet, not the first game's.
    std::vector<std::string> short_forever_letters = era;
    // Six lines are added, and the third talent is the last of them, hence n + 6. It overruns the
    // two letters of its own game, though the first game's alphabet would have had room.
    for (const char* line : {"game|forever|LW2|10|60|51|ab", "class|HUNTER|Hunter|7", "tree|1|Beast Mastery",
                             "t|100001|1|0|0|1|1|1|A|", "t|100002|1|0|1|1|1|1|B|", "t|100003|1|0|2|1|1|1|C|"})
        short_forever_letters.push_back(line);

    // Wherever two faults meet, the expected text fixes which is named: an unknown kind before any
    // game is reported for its place, not its kind. Levels 10 to 60 give at most 51 points, so 52
    // is refused, while the short-alphabet case passes its game line with 3. The arrow that asks
    // for 2 points fails because talent 761 has a single rank.
    const Refusal cases[] = {
        {"empty", {}, "talent data line 1: Classic or WoW Forever is missing"},
        {"game line with a trailing bar", replaced(era, 0, era[0] + "|"), "talent data line 1: not a game line"},
        {"unknown flavour", replaced(era, 0, "game|tbc|LW1|10|60|51|abc"), "talent data line 1: not a game line"},
        {"52 points", replaced(era, 0, "game|era|LW1|10|60|52|" + alphabet52),
         "talent data line 1: the game's levels and points do not add up"},
        {"empty tag", replaced(era, 0, "game|era||10|60|51|abc"),
         "talent data line 1: the game's levels and points do not add up"},
        {"game twice", with(era, 2, era[0]), "talent data line 3: the game is there twice"},
        {"line before game", with(era, 0, "class|DRUID|Druid|7"), "talent data line 1: a line before the first game"},
        {"class rows 13", replaced(era, 1, "class|DRUID|Druid|13"), "talent data line 2: not a class line"},
        {"class twice", with(era, n, "class|DRUID|Other|7"), "talent data line " + end + ": the class is there twice"},
        {"line before class", with(era, 1, "q|1"), "talent data line 2: a line before the first class"},
        {"tree out of turn", replaced(era, 2, "tree|2|Balance"), "talent data line 3: not a tree line"},
        {"fourth tree", with(era, n, "tree|4|More"), "talent data line " + end + ": not a tree line"},
        {"text holding a bar", replaced(era, 3, era[3] + "|more"), "talent data line 4: not a talent line"},
        {"empty name", replaced(era, 3, "t|762|1|0|0|5|1|1||"), "talent data line 4: not a talent line"},
        {"talent for an earlier tree", with(era, 12, "t|5|2|3|3|1|1|1|Late|"),
         "talent data line 13: a talent outside its tree's grid"},
        {"column 4", replaced(era, 3, "t|762|1|0|4|5|1|1|A|"), "talent data line 4: a talent outside its tree's grid"},
        {"row 7", replaced(era, 3, "t|762|1|7|0|5|1|1|A|"), "talent data line 4: a talent outside its tree's grid"},
        {"rank 0", replaced(era, 3, "t|762|1|0|0|0|1|1|A|"), "talent data line 4: a talent outside its tree's grid"},
        {"rank 10", replaced(era, 3, "t|762|1|0|0|10|1|1|A|"), "talent data line 4: a talent outside its tree's grid"},
        {"id 0", replaced(era, 3, "t|0|1|0|0|5|1|1|A|"), "talent data line 4: a talent outside its tree's grid"},
        {"talent twice", with(era, 4, "t|762|1|3|3|1|1|1|A|"), "talent data line 5: the talent is there twice"},
        {"53rd talent", many_talents, "talent data line 7: more talents in a tree than the import text has letters"},
        {"one square", with(era, 4, "t|5|1|0|0|1|1|1|A|"), "talent data line 5: two talents on one square"},
        {"arrow with a blank", with(era, n, "p|921|761| 1"), "talent data line " + end + ": not an arrow line"},
        {"arrow across trees", with(era, n, "p|796|762|1"),
         "talent data line " + end + ": an arrow between talents that are not in one tree"},
        {"arrow past the rank", with(era, n, "p|921|761|2"),
         "talent data line " + end + ": an arrow between talents that are not in one tree"},
        {"gate of 0", with(era, n, "g|787|1|0"), "talent data line " + end + ": not a gate line"},
        {"gate on a stranger", with(era, n, "g|5|1|5"),
         "talent data line " + end + ": a gate on a talent that is not in the class"},
        {"group twice", with(era, n, "m|1|"), "talent data line " + end + ": not a group line"},
        {"group with a stranger", with(era, n, "m|4|762 5"),
         "talent data line " + end + ": a group names a talent that is not in the class"},
        {"build tree 4", with(era, n, "b|x|4|1|0|T||LW1"), "talent data line " + end + ": not a build line"},
        {"build without import text", with(era, n, "b|x|1|1|0|T||"), "talent data line " + end + ": not a build line"},
        {"build twice", with(with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "bp|762"), n + 2, "b|x|1|1|0|T||LW1"),
         "talent data line " + std::to_string(n + 3) + ": the build is there twice"},
        {"b after b", with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "b|y|1|1|0|T||LW1"),
         "talent data line " + std::to_string(n + 2) + ": a build has no points"},
        {"b as the last line", last_b, "talent data line " + std::to_string(n + 2) + ": a build has no points"},
        {"bp after bp", with(with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "bp|762"), n + 2, "bp|762"),
         "talent data line " + std::to_string(n + 3) + ": not a build's points"},
        {"bp empty", with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "bp|"),
         "talent data line " + std::to_string(n + 2) + ": not a build's points"},
        {"bp two blanks", with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "bp|762  762"),
         "talent data line " + std::to_string(n + 2) + ": not a build's points"},
        {"bp with a stranger", with(with(era, n, "b|x|1|1|0|T||LW1"), n + 1, "bp|762 5"),
         "talent data line " + std::to_string(n + 2) + ": a build names a talent that is not in the class"},
        {"left out of another class", with(era, n, "x|MAGE|T|R"),
         "talent data line " + end + ": not a left-out build line"},
        {"unknown kind", with(era, n, "q|1"),
         "talent data line " + end + ": a line of a kind this Hub does not know: q"},
        {"gate without group", with(era, n, "g|821|9|5"),
         "talent data line " + std::to_string(n + 2) + ": Furor counts points in a group that is not there"},
        {"two trees", two_trees, "talent data line 11: Druid does not have three trees"},
        {"forever only", test::forever_fixture_lines(),
         "talent data line " + std::to_string(test::forever_fixture_lines().size() + 1) +
             ": Classic or WoW Forever is missing"},
        {"unknown kind before any game", with(era, 0, "q|1"), "talent data line 1: a line before the first game"},
        {"second game twice", with(with(era, n, forever_game), n + 1, forever_game),
         "talent data line " + std::to_string(n + 2) + ": the game is there twice"},
        {"second game ends the last class", with(with(era, n, forever_game), n + 1, "tree|1|More"),
         "talent data line " + std::to_string(n + 2) + ": a line before the first class"},
        {"letters of the second game", short_forever_letters,
         "talent data line " + std::to_string(n + 6) + ": more talents in a tree than the import text has letters"},
    };
    for (const Refusal& c : cases) {
        const TalentData data = parse_talent_data(c.lines);
        EXPECT_FALSE(data.ok) << c.what;
        EXPECT_EQ(data.error, c.error) << c.what;
        // Classes read before the bad line must be dropped too, so a caller never sees half a data
        // set.
        EXPECT_TRUE(data.classes.empty()) << c.what;
    }
}

TEST(TalentParser, KeepsTheGameRecordsReadBeforeARefusal) {
    // The game and class lines are good and the third is not. The game's record survives the
    // refusal, while the class does not.
    const TalentData data = parse_talent_data({"game|era|LW1|10|60|51|abc", "class|A|A|7", "zz"});
    EXPECT_FALSE(data.ok);
    EXPECT_TRUE(data.games[0].present);
    EXPECT_EQ(data.games[0].tag, "LW1");
    EXPECT_TRUE(data.classes.empty());
}

TEST(TalentParser, ReadsTheWowForeverShapes) {
    const TalentData data = parse_talent_data(test::both_fixture_lines());
    ASSERT_TRUE(data.ok) << data.error;
    EXPECT_TRUE(data.has_game(1));
    EXPECT_EQ(data.games[1].tag, "LW2");
    const TalentClass* hunter = data.find_class(1, "HUNTER");
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->game, 1);
    EXPECT_EQ(data.find_class(0, "HUNTER"), nullptr);
    const Talent* either = hunter->find_talent(100003);
    ASSERT_NE(either, nullptr);
    // Two arrows on one talent are alternatives, kept in a list; the second asks for 3 points in
    // talent 100002.
    ASSERT_EQ(either->arrows.size(), 2u);
    EXPECT_EQ(either->arrows[1].talent, 100002);
    EXPECT_EQ(either->arrows[1].points, 3);
    EXPECT_EQ(either->gates[0].group, 11001);
    // This group is a band of rows, not a tree: it leaves out talent 100002, which the rule tests
    // rely on.
    EXPECT_EQ(hunter->groups.at(11002), (std::vector<int>{100001, 100003}));
    ASSERT_EQ(hunter->builds.size(), 1u);
    EXPECT_FALSE(hunter->builds[0].ordered);
    EXPECT_FALSE(hunter->builds[0].level60);
    // A left-out build is kept apart from the usable ones, with the reason as text.
    ASSERT_EQ(hunter->left_out.size(), 1u);
    EXPECT_EQ(hunter->left_out[0].reason, "The published build has 50 points, not 51.");
    EXPECT_EQ(data.classes_of(1).size(), 1u);
}

std::vector<std::string> class_with_trees(const std::string& token, const std::string& name) {
    // The smallest class the parser accepts: three trees numbered in turn, with no talents in
    // them.
    return {"class|" + token + "|" + name + "|7", "tree|1|One", "tree|2|Two", "tree|3|Three"};
}

TEST(TalentParser, ListsAGamesClassesInByteOrderAndKeepsTokensPerGame) {
    std::vector<std::string> lines = {"game|era|LW1|10|60|51|" + alphabet52};
    // Deliberately out of name order. The LOWER token has the name aa, so sorting by token would
    // place it between DRUID and WAR instead of last.
    const std::pair<const char*, const char*> era_classes[] = {
        {"WARRIOR", "Warrior"}, {"ZED", "Zed"}, {"DRUID", "Druid"}, {"LOWER", "aa"}, {"WAR", "War"}, {"AB", "Ab"}};
    for (const auto& [token, name] : era_classes) {
        // The list is a temporary that lives until the loop ends, so its strings can be moved out.
        for (std::string& line : class_with_trees(token, name))
            lines.push_back(std::move(line));
    }
    // Has to come after the first game's classes, because a class joins the game line most
    // recently read.
    lines.push_back("game|forever|LW2|10|60|51|" + alphabet52);
    for (std::string& line : class_with_trees("DRUID", "Druid"))
        lines.push_back(std::move(line));

    const TalentData data = parse_talent_data(lines);
    ASSERT_TRUE(data.ok) << data.error;
    std::vector<std::string> names;
    for (const TalentClass* c : data.classes_of(0))
        names.push_back(c->name);
    // Byte order: upper case before lower case, and a name before its longer namesake.
    EXPECT_EQ(names, (std::vector<std::string>{"Ab", "Druid", "War", "Warrior", "Zed", "aa"}));
    ASSERT_EQ(data.classes_of(1).size(), 1u);
    EXPECT_EQ(data.classes_of(1)[0]->game, 1);
    const TalentClass* era_druid = data.find_class(0, "DRUID");
    const TalentClass* forever_druid = data.find_class(1, "DRUID");
    ASSERT_NE(era_druid, nullptr);
    ASSERT_NE(forever_druid, nullptr);
    // The same token in two games gives two separate classes, where within one game it would be
    // refused as a duplicate.
    EXPECT_NE(era_druid, forever_druid);
    EXPECT_EQ(forever_druid->game, 1);
    // A game number outside the known ones gives an empty list.
    EXPECT_TRUE(data.classes_of(2).empty());
}

TEST(TalentParser, AGameLineWithoutClassesIsNoGameToPlanFor) {
    std::vector<std::string> lines = test::era_fixture_lines();
    lines.push_back("game|forever|LW2|10|60|51|" + alphabet52);
    const TalentData data = parse_talent_data(lines);
    ASSERT_TRUE(data.ok) << data.error;
    // `present` records that the game line was read, while has_game also needs at least one class.
    // Code that decides whether to offer a game should ask has_game, which answers false for
    // numbers out of range too.
    EXPECT_TRUE(data.games[1].present);
    EXPECT_TRUE(data.has_game(0));
    EXPECT_FALSE(data.has_game(1)) << "no classes, so the planner must say there is no data";
    EXPECT_TRUE(data.classes_of(1).empty());
    EXPECT_FALSE(data.has_game(2));
    EXPECT_FALSE(data.has_game(-1));
}

}  // namespace
}  // namespace hub
