/*
 * Checks how auction house tables become one price document and how the rendered text reaches the
 * add-on folder. merge_commodities takes the tables, the characters' realms, the time, the guesses
 * and the matches, and settles which house serves each realm and faction; houses that serve nobody
 * drop out. The PriceFile tests then hand text to write_price_file over a file system that counts
 * its operations and can fail on demand, so they can show that nothing was touched or that the old
 * file survived.
 */
#include "prices/keeper/price_document.h"

#include <gtest/gtest.h>

#include "core/addon/plans_tocs.h"
#include "core/addon/prices_file.h"
#include "tests/support/prices/price_world.h"

namespace lw {
namespace {

using test::a_day;
using test::FsOp;
using test::PriceWorld;
using test::world_now;

using Realms = std::map<std::string, std::map<std::string, std::string>>;

// Builds a table that differs from its neighbours only in what a test is about. Left at their
// defaults, realms are empty, which makes the house realm-less, and the update time is an hour
// old, well within the age limit.
PriceHouseTable table(const std::string& id, const std::string& faction, std::vector<std::string> realms = {},
                      std::size_t rows = 1, double updated = world_now - 3600) {
    PriceHouseTable t;
    t.id = id;
    t.faction = faction;
    t.realms = std::move(realms);
    t.updated = updated;
    // Item ids run from 1 so the rows are distinct; the prices do not matter here, only how many
    // rows there are, since a guess goes to the house with the most.
    for (std::size_t i = 0; i < rows; ++i)
        t.items.push_back({static_cast<std::int64_t>(i + 1), 10, 10, 1});
    t.ok = true;
    return t;
}

// Keeps the document's order, so a comparison with this list checks the order of the houses as
// well as which were kept.
std::vector<std::string> ids(const PriceDocument& d) {
    std::vector<std::string> out;
    for (const PriceHouseTable& t : d.houses)
        out.push_back(t.id);
    return out;
}

TEST(PriceDocument, ARealmListedByTwoTablesTakesTheLater) {
    // Both tables carry the same update time, so "later" means later in the list. The realm is
    // asked for as "brightmoor" and comes out as the table spells it; Elsewhere has no character
    // and gets no entry.
    const PriceDocument d = merge_commodities(
        "eu", {table("1-horde", "Horde", {"Brightmoor"}), table("2-horde", "Horde", {"Brightmoor", "Elsewhere"})},
        {"brightmoor"}, world_now, {}, {});
    EXPECT_EQ(d.region, "eu");
    EXPECT_EQ(d.realms, (Realms{{"Brightmoor", {{"Horde", "2-horde"}}}})) << "the server's spelling";
    // The house that lost the realm stays in the document, although no realm entry points to it.
    EXPECT_EQ(ids(d), (std::vector<std::string>{"1-horde", "2-horde"}));
    EXPECT_TRUE(d.guessed.empty());
}

TEST(PriceDocument, ARealmBoundTableWinsOverAMatch) {
    // The match names 2-alliance for this very realm, but 1-alliance lists the realm itself and
    // takes precedence. With nothing left to serve, 2-alliance is dropped from the houses too.
    const PriceDocument d =
        merge_commodities("eu", {table("1-alliance", "Alliance", {"Brightmoor"}), table("2-alliance", "Alliance")},
                          {"Brightmoor"}, world_now, {}, {{"brightmoor", {{"Alliance", "2-alliance"}}}});
    EXPECT_EQ(d.realms, (Realms{{"Brightmoor", {{"Alliance", "1-alliance"}}}}));
    EXPECT_EQ(ids(d), std::vector<std::string>{"1-alliance"});
}

TEST(PriceDocument, TheOnlyRealmlessHouseOfAFactionServesEveryRealm) {
    const PriceDocument d = merge_commodities(
        "eu", {table("1-horde", "Horde"), table("2-alliance", "Alliance"), table("commodities", "All")},
        {"Salt Marsh", "Brightmoor", "Salt-Marsh"}, world_now, {}, {});
    const std::map<std::string, std::string> both{{"Alliance", "2-alliance"}, {"Horde", "1-horde"}};
    // "Salt Marsh" and "Salt-Marsh" count as one realm and share an entry. The entry under the
    // empty name is the region-wide one, made beside the entries for the characters' realms.
    EXPECT_EQ(d.realms, (Realms{{"", both}, {"Brightmoor", both}, {"Salt Marsh", both}}));
    EXPECT_TRUE(d.guessed.empty());
    // A table of faction "All" is named in its own field and not under a realm, but it is still
    // listed among the houses.
    EXPECT_EQ(d.commodities, "commodities");
    EXPECT_EQ(ids(d), (std::vector<std::string>{"1-horde", "2-alliance", "commodities"}));
}

TEST(PriceDocument, TwoRealmlessHousesOfAFactionAreLeftOutWithoutAGuessOrMatch) {
    const std::vector<PriceHouseTable> tables = {table("1-horde", "Horde"), table("2-horde", "Horde", {}, 5)};
    // With two candidates and nothing to choose between them, no house is picked at random: both
    // are left out.
    PriceDocument d = merge_commodities("eu", tables, {"Brightmoor"}, world_now, {}, {});
    EXPECT_TRUE(d.houses.empty());
    EXPECT_TRUE(d.realms.empty());

    // A guess of a house that is not there gives way to the one with the most rows, marked as a guess.
    d = merge_commodities("eu", tables, {"Brightmoor"}, world_now, {{"Horde", "9-horde"}}, {});
    // Five rows against one decide for 2-horde. A guess fills the region-wide entry and the
    // realm's entry, and both are marked.
    EXPECT_EQ(d.realms, (Realms{{"", {{"Horde", "2-horde"}}}, {"Brightmoor", {{"Horde", "2-horde"}}}}));
    EXPECT_EQ(d.guessed, (std::map<std::string, std::set<std::string>>{{"", {"Horde"}}, {"Brightmoor", {"Horde"}}}));
    EXPECT_EQ(ids(d), std::vector<std::string>{"2-horde"});

    // A region-wide match names one.
    d = merge_commodities("eu", tables, {"Brightmoor"}, world_now, {}, {{"", {{"Horde", "1-horde"}}}});
    // Unlike a guess, a region-wide match fills the region-wide entry alone and leaves no mark.
    EXPECT_EQ(d.realms, (Realms{{"", {{"Horde", "1-horde"}}}}));
    EXPECT_EQ(ids(d), std::vector<std::string>{"1-horde"});

    // A realm's match names one for that realm.
    d = merge_commodities("eu", tables, {"Brightmoor"}, world_now, {}, {{"brightmoor", {{"Horde", "1-horde"}}}});
    EXPECT_EQ(d.realms, (Realms{{"Brightmoor", {{"Horde", "1-horde"}}}}));
}

TEST(PriceDocument, OldTablesAreLeftOutEverywhere) {
    // One day past the thirty for which the keeper's messages say old prices are kept.
    const double old = world_now - 31 * a_day;
    const PriceDocument d = merge_commodities(
        "eu", {table("commodities", "All", {}, 1, old), table("1-horde", "Horde", {"Brightmoor"}, 1, old)},
        {"Brightmoor"}, world_now, {}, {});
    EXPECT_TRUE(d.houses.empty());
    EXPECT_TRUE(d.realms.empty());
    EXPECT_EQ(d.commodities, "");
}

TEST(PriceDocument, NoCharactersNoRealmEntries) {
    // Without a realm to serve, not even the region-wide entry is made, so the only Horde house
    // has no use and is dropped.
    const PriceDocument d = merge_commodities("eu", {table("1-horde", "Horde")}, {}, world_now, {}, {});
    EXPECT_TRUE(d.houses.empty());
    EXPECT_TRUE(d.realms.empty());
}

TEST(PriceDocument, RealmSpellingPrefersTheDocuments) {
    PriceDocument d;
    d.realms["Salt Marsh"] = {};
    d.realms["Salt-Marsh"] = {};
    // Both spellings reduce to "saltmarsh". A space is 0x20 and a hyphen 0x2D, so "Salt-Marsh"
    // sorts last and wins; a key the document does not have falls back to the spelling passed in.
    EXPECT_EQ(realm_spelling(d, "saltmarsh", "salt marsh"), "Salt-Marsh") << "the last in byte order";
    EXPECT_EQ(realm_spelling(d, "ash", "Ash"), "Ash");
    EXPECT_TRUE(add_region_wide_house(d, false, "Horde", table("1-horde", "Horde"), true));
    // The first house of a faction holds its place: a second one is turned down and leaves the
    // entry and its guess mark as they were. On the next line, true as the second argument turns
    // the house down even though Alliance is still free.
    EXPECT_FALSE(add_region_wide_house(d, false, "Horde", table("2-horde", "Horde"), false));
    EXPECT_FALSE(add_region_wide_house(d, true, "Alliance", table("3-alliance", "Alliance"), false));
    EXPECT_EQ(d.realms[""], (std::map<std::string, std::string>{{"Horde", "1-horde"}}));
    EXPECT_EQ(d.guessed[""], std::set<std::string>{"Horde"});
}

TEST(PriceFile, WrittenOnceAndThenUpToDate) {
    PriceWorld w;
    const std::string text = render_prices_file(
        price_file_data(merge_commodities("eu", {table("1-horde", "Horde")}, {"Ash"}, world_now, {}, {})), "stamp");
    const PriceFileOutcome first = write_price_file(w.fs, w.forever(), text);
    EXPECT_EQ(first, (PriceFileOutcome{0, "written", w.prices_file(), true}));
    EXPECT_EQ(test::TempFolder::read(w.prices_file()), text);
    const std::string addon = w.flavour_folder() + "/Interface/AddOns/CorvaneSuite_Plans";
    // Writing prices also makes the rest of the add-on, as the game needs a TOC file to load it.
    EXPECT_EQ(test::TempFolder::names_in(addon),
              (std::vector<std::string>{"CorvaneSuite_Plans.toc", "CorvaneSuite_Plans_Camelot.toc",
                                        "CorvaneSuite_Plans_Forever.toc", "Plans.lua", "Prices.lua", "Tickets.lua"}));

    // Counted before the second call, with both kinds of write, so that even a write of identical
    // text would show.
    const int renames = w.fs.calls(FsOp::rename);
    const int writes = w.fs.calls(FsOp::write_new_file) + w.fs.calls(FsOp::write_file);
    const PriceFileOutcome again = write_price_file(w.fs, w.forever(), text);
    EXPECT_EQ(again, (PriceFileOutcome{0, "already up to date", w.prices_file(), false}));
    EXPECT_EQ(w.fs.calls(FsOp::rename), renames);
    EXPECT_EQ(w.fs.calls(FsOp::write_new_file) + w.fs.calls(FsOp::write_file), writes);

    EXPECT_EQ(write_price_file(w.fs, w.classic(), text),
              (PriceFileOutcome{2, "prices are written for WoW Forever only", "", false}));
}

// Beside an installed suite the add-on's TOC files carry the suite's version (a release's own TOC
// stays as it is); the look before anything is made must count them as in place too, or every
// price pass would go through making the add-on again.
TEST(PriceFile, UpToDateBesideAnInstalledSuite) {
    PriceWorld w;
    w.temp.write("game/_forever_/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc", "## Version: 0.9.10\r\n");
    const std::string release_toc =
        "## Interface: 11507\r\n## Version: 0.9.10\r\n\r\nPlans.lua\r\nTickets.lua\r\nPrices.lua\r\n";
    const std::string addon = w.flavour_folder() + "/Interface/AddOns/CorvaneSuite_Plans";
    w.temp.write("game/_forever_/Interface/AddOns/CorvaneSuite_Plans/CorvaneSuite_Plans.toc", release_toc);
    // Makes what is missing and leaves the release's TOC alone; the second call below relies on
    // this one having succeeded.
    ASSERT_EQ(write_price_file(w.fs, w.forever(), "prices").code, 0);
    EXPECT_EQ(test::TempFolder::read(addon + "/CorvaneSuite_Plans.toc"), release_toc);
    EXPECT_EQ(test::TempFolder::read(addon + "/CorvaneSuite_Plans_Forever.toc"), plans_toc_files("0.9.10")[2].second);

    const int changes = w.fs.calls(FsOp::rename) + w.fs.calls(FsOp::make_dirs) + w.fs.calls(FsOp::write_new_file) +
                        w.fs.calls(FsOp::write_file);
    EXPECT_EQ(write_price_file(w.fs, w.forever(), "prices"),
              (PriceFileOutcome{0, "already up to date", w.prices_file(), false}));
    EXPECT_EQ(w.fs.calls(FsOp::rename) + w.fs.calls(FsOp::make_dirs) + w.fs.calls(FsOp::write_new_file) +
                  w.fs.calls(FsOp::write_file),
              changes);
}

TEST(PriceFile, FailuresLeaveTheOldFile) {
    PriceWorld w;
    w.temp.write("game/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua", "old");
    // The new text reaches its final name by a rename, so failing that step shows that the old
    // file is not opened for writing before then.
    w.fs.fail_from(FsOp::rename, 1, "Prices.lua");
    const PriceFileOutcome failed = write_price_file(w.fs, w.forever(), "new");
    EXPECT_EQ(failed.code, 5);
    EXPECT_EQ(failed.message, "the price file could not be written; what was there is untouched");
    EXPECT_EQ(test::TempFolder::read(w.prices_file()), "old");
    w.fs.clear_faults();
    // The look at the file, the look after the add-on was made complete, then the read-back.
    w.fs.fail_nth(FsOp::read_prefix, 3, "Prices.lua");
    const PriceFileOutcome unread = write_price_file(w.fs, w.forever(), "new");
    // Set apart from code 5 because the new text has already replaced the old when the read-back
    // fails.
    EXPECT_EQ(unread.code, 6);
    EXPECT_EQ(unread.message, "the price file is in place but did not read back the same");
}

TEST(PriceFile, FoundTheWayTheGameFindsItUnderWine) {
    PriceWorld w;
    w.temp.make_dir("game/_forever_/interface/addons/corvanesuite_plans");
    // Leaves only the lower-case folders. A writer that joined the usual names without looking
    // would make a second Interface folder on a file system that tells case apart, which the last
    // check would catch.
    std::filesystem::remove_all(w.temp.at("game/_forever_/Interface"));
    const PriceFileOutcome outcome = write_price_file(w.fs, w.forever(), "prices");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.path, w.flavour_folder() + "/interface/addons/corvanesuite_plans/Prices.lua");
    EXPECT_EQ(test::TempFolder::read(outcome.path), "prices");
    EXPECT_FALSE(std::filesystem::exists(w.temp.at("game/_forever_/Interface")));
}

}  // namespace
}  // namespace lw
