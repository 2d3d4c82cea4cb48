/*
 * Checks how characters are gathered from saved Lua tables into one list, and what is then done
 * with that list. Lua snippets are parsed into values and handed to characters_of_account, whose
 * result is flattened to plain rows so that one comparison covers content and order. The last test
 * reads account files from disk instead, then passes the list on to factions_of_characters and
 * merge_auction_character.
 */
#include "prices/characters/auction_characters.h"

#include <gtest/gtest.h>

#include "core/luatext/lua_reader.h"
#include "tests/support/prices/price_world.h"

namespace lw {
namespace {

using test::PriceWorld;

// The parser reads assignments, so the table is wrapped as one and its value taken. A parse
// failure is recorded and an empty value returned, so the calling test still runs on.
Value lua(const std::string& text) {
    const LuaParseResult parsed = parse_lua_text("X = " + text, lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.assignments.at(0).value : Value();
}

// Leaves out flavor and account, which the tests check separately where they matter.
struct Who {
    std::string realm;
    std::string character;
    std::string faction;
    double seen;
    bool operator==(const Who&) const = default;
};

std::vector<Who> who(const std::vector<AuctionCharacter>& list) {
    std::vector<Who> out;
    for (const AuctionCharacter& c : list)
        out.push_back({c.id.realm, c.id.name, c.faction, c.seen});
    return out;
}

TEST(AuctionCharacters, TheGuideNamesItsCharactersWithTheirRealm) {
    const Value guide =
        lua("{ alts = { chars = { ['Mira-Ashfall'] = { name = 'Mira', faction = 'Horde', seen = 7 },"
            " ['Mirax-Ashfall'] = { name = 'Mir' }, ['Nob-Dale'] = { faction = 'Alliance' } } } }");
    const std::vector<AuctionCharacter> list = characters_of_account(nullptr, &guide, nullptr, "_forever_", "ACC");
    // A realm is split off only when the key is the name, a hyphen and a rest: Mira-Ashfall gives
    // Ashfall. In Mirax-Ashfall an x follows Mir, so the realm stays empty; without a name, the
    // whole key becomes the name.
    EXPECT_EQ(who(list),
              (std::vector<Who>{{"Ashfall", "Mira", "Horde", 7}, {"", "Mir", "", 0}, {"", "Nob-Dale", "Alliance", 0}}));
    EXPECT_EQ(list[0].id.flavor, "_forever_");
    EXPECT_EQ(list[0].id.account, "ACC");
}

TEST(AuctionCharacters, LaterSourcesRefreshFactionAndTime) {
    const Value suite =
        lua("{ alts = { realms = { Ash = { Bo = { faction = 'Horde', t = 100 },"
            " Cy = { faction = 'Neutral', t = 5 }, Di = { faction = 'horde' } } } },"
            " inventory = { Ash = { Ed = { faction = 'Alliance' } } } }");
    // The suite dates Bo at 100. An auction record from 50 is older and changes nothing; one from
    // 100 ties, and on a tie the later source wins.
    for (const auto& [seen, faction] : std::vector<std::pair<int, std::string>>{{50, "Horde"}, {100, "Alliance"}}) {
        const Value auction = lua("{ rec = { Ash = { Bo = { f = 'Alliance', seen = " + std::to_string(seen) +
                                  " } }, [''] = { Fy = { seen = -4 } } } }");
        const std::vector<AuctionCharacter> list = characters_of_account(&suite, nullptr, &auction, "_forever_", "A");
        // Neutral and lower-case horde do not count as factions and come out empty, and the
        // negative time becomes 0.
        EXPECT_EQ(who(list), (std::vector<Who>{{"Ash", "Bo", faction, 100},
                                               {"Ash", "Cy", "", 5},
                                               {"Ash", "Di", "", 0},
                                               {"Ash", "Ed", "Alliance", 0},
                                               {"", "Fy", "", 0}}))
            << seen;
    }
}

TEST(AuctionCharacters, NamesThatFailTheChecksAreDropped) {
    const std::string long_realm(201, 'r');
    const Value auction = lua("{ rec = { ['" + long_realm + "'] = { Bo = {} }, Ash = { ['A\\tB'] = {}, Ok = {} } } }");
    EXPECT_EQ(who(characters_of_account(nullptr, nullptr, &auction, "_forever_", "A")),
              (std::vector<Who>{{"Ash", "Ok", "", 0}}));
    EXPECT_TRUE(characters_of_account(nullptr, nullptr, &auction, "", "A").empty());
    std::string many = "{ alts = { realms = { Ash = {";
    for (int i = 0; i < 2500; ++i)
        many += " ['C" + std::to_string(i) + "'] = {},";
    const Value suite = lua(many + "} } } }");
    const std::vector<AuctionCharacter> list = characters_of_account(&suite, nullptr, nullptr, "_forever_", "A");
    // The list stops at 2000 characters and keeps the first ones in the order of the text, so the
    // last is C1999.
    ASSERT_EQ(list.size(), 2000u);
    EXPECT_EQ(list.back().id.name, "C1999");
}

TEST(AuctionCharacters, OneListPerAccountFile) {
    PriceWorld w;
    w.write_account("ACC1", {{"Ash", "Bo", "Horde"}});
    w.write_account("ACC2", {{"Ash", "Bo", "Horde"}, {"Dale", "Cy", "Horde"}});
    w.temp.write("game/_forever_/WTF/Account/ACC3/SavedVariables/Lanternway.lua",
                 test::account_text({{"X", "Y", "Alliance"}}, {}));
    const std::vector<AuctionCharacter> list = auction_characters(w.fs, w.forever());
    // One character from ACC1 and two from ACC2; the one written for ACC3 does not get in.
    ASSERT_EQ(list.size(), 3u) << "the same character in two accounts is two records";
    EXPECT_EQ(list[0].id.account, "ACC1");
    EXPECT_EQ(factions_of_characters(list), std::vector<std::string>{"Horde"});
    EXPECT_TRUE(factions_of_characters({}).empty());
    std::vector<AuctionCharacter> both = list;
    both[1].faction = "Alliance";
    // Sorted by name, not in list order, where Horde comes first.
    EXPECT_EQ(factions_of_characters(both), (std::vector<std::string>{"Alliance", "Horde"}));

    std::vector<AuctionCharacter> merged = list;
    AuctionCharacter again = list[0];
    again.seen = list[0].seen + 10;
    again.faction = "Alliance";
    merge_auction_character(merged, again);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].faction, "Alliance");
    // The account is part of the identity, so the same character under ACC9 is appended, not
    // merged.
    again.id.account = "ACC9";
    merge_auction_character(merged, again);
    EXPECT_EQ(merged.size(), 4u);
}

}  // namespace
}  // namespace lw
