/*
 * Builds lists of auction characters from the ledger's index and from the saved files of the game
 * folders, and compares them in order. The index comes first, in its own order, and characters
 * found only in saved files follow in the order of the installs passed in. A character known to
 * both appears once, with the faction of the later sighting. The last test covers the filter that
 * picks characters by flavor, account, realm and name.
 */
#include "auction/ledger/ledger_characters.h"

#include <gtest/gtest.h>

#include "auction/ledger/portfolio_filter.h"
#include "tests/auction/ledger/ledger_world.h"

namespace lw {
namespace {

using test::AuctionRecord;
using test::LedgerWorld;

// A flat copy of what the tests compare. Entries and listings are left out, so a test that cares
// about them has to look at the list itself.
struct Who {
    std::string flavor;
    std::string account;
    std::string realm;
    std::string character;
    std::string faction;
    double seen;
    bool operator==(const Who&) const = default;
};

// Keeps the order of the list, so a comparison also fails when the right characters come in the
// wrong order.
std::vector<Who> who(const std::vector<AuctionCharacter>& list) {
    std::vector<Who> out;
    for (const AuctionCharacter& c : list)
        out.push_back({c.id.flavor, c.id.account, c.id.realm, c.id.name, c.faction, c.seen});
    return out;
}

// The numbers run against the order of the list, 2 before 1, so a result sorted by n would fail.
const std::string index_of_two =
    "CorvaneHubData = { format = 1, chars = {"
    " { n = 2, flavor = '_forever_', account = 'ACC', realm = 'Ash', character = 'Bo', faction = 'Horde',"
    "   seen = 100, parts = 1, sold = 1, bought = 0, unsold = 0, listed = {} },"
    " { n = 1, flavor = '_forever_', account = 'OLD', realm = 'Ash', character = 'Gone', faction = 'Neutral',"
    "   seen = 5, parts = 0, sold = 0, bought = 0, unsold = 0, listed = {} } } }\n";

TEST(LedgerCharacters, TheIndexGivesItsCharactersWithoutEntries) {
    LedgerWorld w;
    w.temp.write("data/auction-ledger.lua", index_of_two);
    // The c2 in the name matches Bo's n of 2, and the part holds a sale. The empty sold list below
    // thus shows that parts are not loaded here.
    w.temp.write("data/auction-ledger-c2-p0.lua", "CorvaneHubData = { format = 1, sold = { '5,1,1,1,1,,,,' } }\n");
    const std::vector<AuctionCharacter> list = ledger_characters(w.ledger);
    EXPECT_EQ(who(list), (std::vector<Who>{{"_forever_", "ACC", "Ash", "Bo", "Horde", 100},
                                           {"_forever_", "OLD", "Ash", "Gone", "Neutral", 5}}));
    EXPECT_TRUE(list[0].sold.empty());
}

TEST(LedgerCharacters, ARefusedIndexGivesNone) {
    LedgerWorld w;
    // A ledger without an index gives an empty list, just like an index of another format.
    EXPECT_TRUE(ledger_characters(w.ledger).empty());
    w.temp.write("data/auction-ledger.lua",
                 "CorvaneHubData = { format = 2, chars = { { n = 1, character = 'X' } } }\n");
    EXPECT_TRUE(ledger_characters(w.ledger).empty());
}

TEST(LedgerCharacters, KnownCharactersAreTheLedgersFirstThenTheNewOnes) {
    LedgerWorld w;
    w.temp.write("data/auction-ledger.lua", index_of_two);
    // The saved record is older than the index, 50 against 100, so Bo keeps the index's Horde and
    // its time. Cy is unknown to the index and is appended.
    AuctionRecord bo{"Ash", "Bo"};
    bo.seen = 50;
    bo.faction = "Alliance";
    AuctionRecord cy{"Ash", "Cy"};
    cy.seen = 70;
    w.write_account("_forever_", "ACC", {bo, cy});
    AuctionRecord di{"Dale", "Di"};
    di.seen = 9;
    w.write_account("_classic_era_", "ACC", {di});
    EXPECT_EQ(who(known_auction_characters(w.ledger, {w.forever(), w.classic()})),
              (std::vector<Who>{{"_forever_", "ACC", "Ash", "Bo", "Horde", 100},
                                {"_forever_", "OLD", "Ash", "Gone", "Neutral", 5},
                                {"_forever_", "ACC", "Ash", "Cy", "Horde", 70},
                                {"_classic_era_", "ACC", "Dale", "Di", "Horde", 9}}));
    // A later sighting brings its faction.
    bo.seen = 100;
    // Equal times are enough: both say 100, and the saved file's Alliance replaces the index's
    // Horde.
    w.write_account("_forever_", "ACC", {bo});
    EXPECT_EQ(who(known_auction_characters(w.ledger, {w.forever()}))[0],
              (Who{"_forever_", "ACC", "Ash", "Bo", "Alliance", 100}));
    // A ledger of a newer program still leaves the saved files' characters.
    w.temp.write("data/auction-ledger.lua", "CorvaneHubData = { format = 2 }\n");
    // Without a usable index, Gone disappears, since no saved file knows that character.
    EXPECT_EQ(who(known_auction_characters(w.ledger, {w.forever()})),
              (std::vector<Who>{{"_forever_", "ACC", "Ash", "Bo", "Alliance", 100}}));
}

TEST(PortfolioFilters, EachNonEmptyStringMustMatchExactly) {
    AuctionCharacter c;
    c.id.flavor = "_forever_";
    c.id.account = "ACC";
    c.id.realm = "Ash";
    c.id.name = "Bo";
    struct Case {
        PortfolioFilter filter;
        bool matches;
    };
    // The leading number takes the values 3, 0 and 1 and does not affect a match; only the four
    // texts do. An empty text lets everything through, while a difference in case, a trailing
    // space or a mere prefix is a mismatch.
    const std::vector<Case> cases{
        {{3, "", "", "", ""}, true},
        {{0, "_forever_", "ACC", "Ash", "Bo"}, true},
        {{1, "", "", "", "Bo"}, true},
        {{1, "", "", "", "bo"}, false},
        {{1, "_classic_era_", "", "", ""}, false},
        {{1, "", "ACC2", "", ""}, false},
        {{1, "", "", "Ash ", ""}, false},
        {{1, "", "", "Ash", "B"}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(matches_filter(c, k.filter), k.matches)
            << k.filter.character.flavor << "|" << k.filter.character.account << "|" << k.filter.character.realm << "|"
            << k.filter.character.name;
    // Only an empty text in the filter is a wildcard. An empty realm of the character does not
    // match a filter that asks for Ash.
    c.id.realm.clear();
    EXPECT_TRUE(matches_filter(c, {3, "", "", "", "Bo"}));
    EXPECT_FALSE(matches_filter(c, {3, "", "", "Ash", ""}));
}

}  // namespace
}  // namespace lw
