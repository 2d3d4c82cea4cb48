/*
 * Exercises a whole price pass of PriceKeeper against a simulated world: a server with scripted
 * answers, a temporary folder and a file system that can be made to fail. A test puts kept tables,
 * notes or settings in place, scripts the answers, runs a pass at a chosen time, then compares the
 * returned PricePass with the requests sent, the price file for the game and the notes in
 * price-state.lua. Passes in one world share those files and notes, so a later run in a test
 * starts from what the earlier one left. Tests that count requests after a first pass clear the
 * recorded calls before the next run.
 */
#include "prices/keeper/price_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "core/addon/plan_file.h"
#include "core/addon/prices_file.h"
#include "tests/prices/keeper/keeper_world.h"

namespace lw {
namespace {

using test::a_day;
using test::an_hour;
using test::FsOp;
using test::has_line;
using test::KeeperWorld;
using test::our_realms;
using test::V1House;
using test::world_now;

// Told when an answer arrived but could not serve as the list: a wrong status, a body that does
// not parse, one that is too large, or an unexpected format number.
const std::string list_not_usable =
    "The price server's list of auction houses was not usable; Corvane Hub tries again in an hour.";
// Told for status 0 alone, which stands for no answer at all, so the user can tell a silent server
// from one that answers badly.
const std::string server_silent = "The price server did not answer; Corvane Hub tries again in an hour.";

// Sets the baseline for the later tests: with no notes and no kept tables, one pass must fetch the
// list without a tag, download what the characters need, keep a copy of each table, write the
// price file and save the notes.
TEST(PriceKeeper, TheFirstPassAsksKeepsAndWrites) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    const PricePass pass = w.run(our_realms);
    EXPECT_TRUE(pass.ok);
    EXPECT_TRUE(pass.tried);
    EXPECT_TRUE(pass.list_used);
    EXPECT_FALSE(pass.etag_sent);
    EXPECT_EQ(pass.region, "eu") << "from the game's Config.wtf";
    EXPECT_EQ(pass.realms, (std::vector<std::string>{"Brightmoor", "Salt Marsh"}))
        << "one per realm key, first spelling";
    EXPECT_EQ(pass.downloaded, 3);
    EXPECT_EQ(pass.houses, 3);
    EXPECT_EQ(pass.failed, 0);
    EXPECT_EQ(pass.confident, 3);
    EXPECT_EQ(pass.guessed, 0);
    EXPECT_EQ(pass.files_written, 1);
    EXPECT_EQ(pass.newest, world_now - an_hour);
    EXPECT_EQ(pass.last_try, world_now);
    EXPECT_EQ(pass.note, "");
    EXPECT_TRUE(pass.messages.empty());

    // This has to be an ASSERT, because the lines below index into the calls and would read past
    // the end if fewer had been made.
    ASSERT_EQ(w.fetcher.calls().size(), 4u) << "the list and three tables";
    EXPECT_EQ(w.fetcher.calls()[0].url, w.list_url());
    EXPECT_EQ(w.fetcher.calls()[0].etag, "");
    // The caps differ by kind of request: 1 MiB for the list and 16 MiB for a table. The list cap
    // is the one that the body of 1'048'577 bytes further down exceeds by a single byte.
    EXPECT_EQ(w.fetcher.calls()[0].max_bytes, 1'048'576);
    EXPECT_EQ(w.fetcher.calls()[1].max_bytes, 16'777'216);
    EXPECT_EQ(w.calls_to(w.table_url("13-horde")), 0) << "no character plays there";
    EXPECT_EQ(w.kept_names(),
              (std::vector<std::string>{"eu-11-horde.json", "eu-12-alliance.json", "eu-commodities.json"}));

    const std::string text = w.prices_text();
    EXPECT_TRUE(text.find("\tstamp = \"2023-11-14_22-13-20\",") != std::string::npos);
    EXPECT_TRUE(text.find("[\"Brightmoor\"] = { Alliance = \"12-alliance\", Horde = \"11-horde\" },") !=
                std::string::npos)
        << text;
    EXPECT_TRUE(text.find("[\"Salt Marsh\"] = { Horde = \"11-horde\" },") != std::string::npos);
    EXPECT_TRUE(text.find("\tcommodities = \"commodities\",") != std::string::npos);
    EXPECT_EQ(text.find("13-horde"), std::string::npos);

    const Value notes = w.folder_notes();
    ASSERT_TRUE(notes.is_table());
    EXPECT_EQ(w.last_try(), world_now);
    // The selection as noted: the region comes first, the ruleset is the number in the third
    // place, then come the realm keys (lower case, no spaces, so "Salt Marsh" becomes saltmarsh)
    // and last the factions played. The kept tag is valid for exactly this string.
    EXPECT_EQ(string_field(notes, "sel"), "eu||0|brightmoor|saltmarsh|factions:Alliance:Horde");
    EXPECT_EQ(w.stored_tag(), "\"list-1\"");
    EXPECT_EQ(string_field(notes, "region"), "eu");
    EXPECT_EQ(string_field(notes, "stamp"), "2023-11-14_22-13-20");
    // The sum is that of the body: everything between the stamp line and the closing brace.
    const std::size_t body = text.find('\n', text.find("\tstamp = ")) + 1;
    // Leaving the stamp line out of the sum means that a different stamp alone does not make the
    // same prices look changed. The search for the closing brace runs from the end, since the body
    // has braces of its own.
    EXPECT_EQ(string_field(notes, "sum"), text_checksum(text.substr(body, text.rfind('}') - body)));
}

// The pass is not due after 30 minutes, so it has to work from the kept tables alone. It still
// counts three houses, but leaves the price file, the notes and the time of the last try as they
// were.
TEST(PriceKeeper, WithinTheHourNothingIsAskedAndNothingChanges) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.run(our_realms);
    const std::string text = w.prices_text();
    const std::string state = test::TempFolder::read(w.data() + "/price-state.lua");
    w.fetcher.clear_calls();
    // Recording starts only now, so the writes of the first pass do not count. Equal contents
    // would not prove that nothing was written, as a file can be replaced by an identical one; the
    // check for renames and new files covers that.
    w.fs.record_calls(true);
    const PricePass pass = w.run(our_realms, world_now + 30 * 60);
    w.fs.record_calls(false);
    EXPECT_TRUE(w.fetcher.calls().empty());
    EXPECT_FALSE(pass.tried);
    EXPECT_FALSE(pass.list_used);
    EXPECT_EQ(pass.houses, 3) << "the kept tables";
    EXPECT_EQ(pass.files_written, 0);
    EXPECT_EQ(pass.last_try, world_now);
    EXPECT_EQ(w.prices_text(), text) << "byte for byte, stamp included";
    EXPECT_EQ(test::TempFolder::read(w.data() + "/price-state.lua"), state);
    for (const auto& call : w.fs.recorded()) {
        EXPECT_NE(call.op, FsOp::rename) << call.path;
        EXPECT_NE(call.op, FsOp::write_new_file) << call.path;
    }
}

TEST(PriceKeeper, AskingAgainSendsTheKeptTagAndAnUnchangedListCostsOne304) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.run(our_realms);
    const std::string text = w.prices_text();
    w.fetcher.clear_calls();
    w.fetcher.answer(w.list_url(), 304, "", "\"list-1\"");
    // The last argument is the user's own ask, which overrides the hourly wait: only 60 seconds
    // have passed, yet the list is requested.
    const PricePass pass = w.run(our_realms, world_now + 60, true);
    ASSERT_EQ(w.fetcher.calls().size(), 1u);
    EXPECT_EQ(w.fetcher.calls()[0].etag, "\"list-1\"");
    EXPECT_TRUE(pass.tried);
    EXPECT_TRUE(pass.etag_sent);
    EXPECT_TRUE(pass.not_modified);
    // A 304 counts as a used list although it carries no body: the three tables kept before still
    // serve and none is downloaded. The time of the last try moves on all the same, so the next
    // hour counts from this ask.
    EXPECT_TRUE(pass.list_used);
    EXPECT_EQ(pass.downloaded, 0);
    EXPECT_EQ(pass.houses, 3);
    EXPECT_EQ(pass.files_written, 0);
    EXPECT_EQ(w.prices_text(), text);
    EXPECT_EQ(w.last_try(), world_now + 60);
    EXPECT_EQ(w.stored_tag(), "\"list-1\"");
}

// The kept tag stands for the list as it was read for one selection. A server answers "not
// modified" to it whatever the characters need now, so after a change of realms, factions or
// ruleset the whole list is read again, or a new realm's house would never be downloaded.
TEST(PriceKeeper, AChangedSelectionReadsTheWholeListAgain) {
    struct Case {
        const char* what;
        // Alters the world and a copy of the realm list between the two passes, so that a case can
        // change the characters, the realms passed in or the settings.
        std::function<void(KeeperWorld&, std::vector<std::string>&)> change;
        std::string selection;
        // Keys of the tables the second pass must fetch. It is empty where the new selection needs
        // nothing beyond the tables already kept; the list is still read in full.
        std::vector<std::string> downloads;
    };
    const Case cases[] = {
        {"a character on another realm",
         [](KeeperWorld& w, std::vector<std::string>& realms) {
             w.write_account("ACC1", {{"Brightmoor", "Aldra", "Horde"},
                                      {"Brightmoor", "Brom", "Alliance"},
                                      {"Salt Marsh", "Cira", "Horde"},
                                      {"Elsewhere", "Eda", "Horde"}});
             // The new realm is added at the end, yet the expected selection has elsewhere between
             // brightmoor and saltmarsh: the realm keys are sorted, so the order of the characters
             // does not count as a change.
             realms.push_back("Elsewhere");
         },
         "eu||0|brightmoor|elsewhere|saltmarsh|factions:Alliance:Horde",
         {"13-horde"}},
        {"no character of one faction left",
         [](KeeperWorld& w, std::vector<std::string>&) {
             w.write_account("ACC1", {{"Brightmoor", "Aldra", "Horde"}, {"Salt Marsh", "Cira", "Horde"}});
         },
         "eu||0|brightmoor|saltmarsh|factions:Horde",
         {}},
        {"another ruleset",
         [](KeeperWorld& w, std::vector<std::string>&) { w.settings.ruleset = 7; },
         "eu||7|brightmoor|saltmarsh|factions:Alliance:Horde",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeeperWorld w;
        // Makes the fetcher act on tags as a server would. The list keeps the tag "list-1" for
        // both passes, so sending it here would bring a 304 and the changed selection would go
        // unnoticed.
        w.fetcher.honour_tags(true);
        w.serve(w.usual_houses());
        w.run(our_realms);
        ASSERT_EQ(w.stored_tag(), "\"list-1\"");
        std::vector<std::string> realms = our_realms;
        c.change(w, realms);
        w.fetcher.clear_calls();

        const PricePass pass = w.run(realms, world_now + 60, true);
        ASSERT_FALSE(w.fetcher.calls().empty());
        EXPECT_EQ(w.fetcher.calls()[0].url, w.list_url());
        EXPECT_EQ(w.fetcher.calls()[0].etag, "");
        EXPECT_FALSE(pass.etag_sent);
        EXPECT_FALSE(pass.not_modified);
        EXPECT_TRUE(pass.list_used);
        EXPECT_EQ(string_field(w.folder_notes(), "sel"), c.selection);
        EXPECT_EQ(pass.downloaded, static_cast<int>(c.downloads.size()));
        for (const std::string& key : c.downloads)
            EXPECT_EQ(w.calls_to(w.table_url(key)), 1) << key;
        EXPECT_EQ(w.stored_tag(), "\"list-1\"") << "kept again for the new selection";
    }
}

TEST(PriceKeeper, ANewerTableIsDownloadedAndTheFileGetsANewStamp) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.run(our_realms);
    w.fetcher.clear_calls();
    // Only the update time of one house moves, from an hour before world_now to an hour after it.
    // The other two are listed with the times their kept copies already have, so exactly one table
    // request is expected.
    V1House newer = test::bright_horde();
    newer.updated = world_now + an_hour;
    w.serve({newer, test::bright_alliance(), test::commodities()}, "\"list-2\"", test::some_items(150));
    const PricePass pass = w.run(our_realms, world_now + 2 * an_hour);
    EXPECT_EQ(pass.downloaded, 1);
    EXPECT_EQ(w.table_gets(), 1);
    EXPECT_EQ(w.calls_to(w.table_url("11-horde")), 1);
    EXPECT_EQ(pass.files_written, 1);
    EXPECT_EQ(pass.newest, world_now + an_hour);
    EXPECT_TRUE(w.prices_text().find("\tstamp = \"2023-11-14_23-13-20\",") != std::string::npos);
    EXPECT_EQ(w.stored_tag(), "\"list-2\"");
}

// Pins both edges of the rule. A last try is old enough at exactly one hour, and a time in the
// future is tolerated up to 60 seconds, so 61 seconds ahead is due. Without that second edge, a
// clock that was once set wrong could hold back downloads for a long time.
TEST(PriceKeeper, WhenThePassIsDue) {
    struct Case {
        double last_try;
        bool due;
        const char* why;
    };
    const Case cases[] = {
        {world_now - 30 * 60, false, "half an hour ago"},
        {world_now - an_hour, true, "an hour ago"},
        {world_now + 61, true, "a time from the future"},
        {world_now + 60, false, "within the minute of slack"},
        {0, true, "never"},
    };
    for (const Case& c : cases) {
        KeeperWorld w;
        w.serve(w.usual_houses());
        // The cast keeps the number whole; std::to_string on a double would add six decimals to
        // the note.
        w.write_state("{ lastTry = " + std::to_string(static_cast<long long>(c.last_try)) + " }");
        const PricePass pass = w.run(our_realms);
        EXPECT_EQ(pass.tried, c.due) << c.why;
        EXPECT_EQ(w.fetcher.calls().empty(), !c.due) << c.why;
        // Runs after the checks on the fetcher's calls, since it makes requests of its own.
        // Whatever the noted time, an ask by the user must go out.
        EXPECT_EQ(w.run(our_realms, world_now + 1, true).tried, true) << "the user's ask: " << c.why;
    }
}

TEST(PriceKeeper, AnUnusableListIsToldAndTriedAgainInAnHour) {
    struct Case {
        int status;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {0, "", server_silent},
        {304, "", list_not_usable},
        {500, "{}", list_not_usable},
        {200, "not json", list_not_usable},
        {200, std::string(1'048'577, ' '), list_not_usable},
        {200, "{\"format\":2,\"houses\":[]}", list_not_usable},
    };
    for (const Case& c : cases) {
        KeeperWorld w;
        w.keep("eu", test::bright_horde());
        w.fetcher.answer(w.list_url(), c.status, c.body);
        const PricePass pass = w.run(our_realms);
        EXPECT_TRUE(pass.tried);
        EXPECT_FALSE(pass.list_used);
        EXPECT_EQ(pass.messages, std::vector<std::string>{c.message}) << c.status;
        EXPECT_EQ(pass.houses, 1) << "the kept table still serves";
        EXPECT_EQ(pass.files_written, 1);
        EXPECT_EQ(w.last_try(), world_now) << "a failed ask waits the hour too";
        EXPECT_FALSE(w.run(our_realms, world_now + 10).tried);
    }
}

TEST(PriceKeeper, AtMost24HousesAreTaken) {
    KeeperWorld w;
    std::vector<V1House> houses;
    // Makes the keys 1-horde to 25-horde, one more than the limit. Byte order is not number order:
    // 9-horde sorts after 25-horde because '9' is greater than '2', so it is the one dropped.
    for (int i = 1; i <= 25; ++i)
        houses.push_back({std::to_string(i) + "-horde", "Horde", world_now - an_hour, {"Brightmoor"}});
    w.serve(houses);
    const PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.downloaded, 24);
    EXPECT_EQ(w.calls_to(w.table_url("9-horde")), 0) << "the largest key in byte order is left out";
    EXPECT_EQ(pass.messages, std::vector<std::string>{
                                 "More auction houses matched than Corvane Hub keeps; only the first 24 were taken."});
    EXPECT_EQ(pass.houses, 24);
}

// Cleaning up goes by file name first and by content second. Three files go: the 31-day-old
// commodities, the equally old us-6-horde, and eu-7-horde, whose name fits but whose content
// cannot be read. Files whose names do not fit the pattern of region and house key are not
// touched, whatever they hold.
TEST(PriceKeeper, OldAndForeignKeptFiles) {
    KeeperWorld w;
    const double old = world_now - 31 * a_day;
    w.keep("eu", {"commodities", "All", old, {}});
    w.keep("us", {"6-horde", "Horde", old, {}});
    w.keep("us", {"5-horde", "Horde", world_now - an_hour, {"Brightmoor"}});
    w.keep("eu", test::bright_horde());
    w.temp.write("data/price-houses/eu-7-horde.json", "broken");
    w.temp.write("data/price-houses/xx-1-horde.json", "left alone");
    w.temp.write("data/price-houses/eu-nothouse.json", "left alone");
    w.temp.write("data/price-houses/notes.txt", "left alone");
    // With the last argument false the pass asks nothing, even though no earlier try is noted, so
    // the removals here do not depend on a list from the server.
    const PricePass pass = w.run(our_realms, world_now, false, false);
    EXPECT_FALSE(pass.tried);
    EXPECT_EQ(pass.stale_removed, 3);
    // us-5-horde stays because it is recent. Another region's table may be kept on disk without
    // being used for this folder's prices.
    EXPECT_EQ(w.kept_names(), (std::vector<std::string>{"eu-11-horde.json", "eu-nothouse.json", "notes.txt",
                                                        "us-5-horde.json", "xx-1-horde.json"}));
    EXPECT_EQ(pass.houses, 1) << "a table of another region is not used";
}

TEST(PriceKeeper, TablesNothingNeedsAreRemovedAfterAUsedList) {
    // The kept tables are shared by all game folders in the notes, so a table may go only when no
    // folder's ids name it. The second round has another folder claim 14-horde, which must then
    // survive although this folder's list no longer has it.
    for (const bool other_folder_needs_it : {false, true}) {
        KeeperWorld w;
        w.keep("eu", {"14-horde", "Horde", world_now - an_hour, {"Brightmoor"}});
        if (other_folder_needs_it) {
            w.temp.write("data/price-state.lua",
                         "CorvaneHubData = { format = 1, folders = { [\"/other/_forever_\"] = { region = \"eu\", ids = "
                         "{ \"14-horde\" } } } }\n");
        }
        w.serve({test::bright_horde(), test::commodities()});
        const PricePass pass = w.run(our_realms);
        EXPECT_EQ(pass.unneeded_removed, other_folder_needs_it ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(w.kept_file("eu", "14-horde")), other_folder_needs_it);
        EXPECT_EQ(pass.houses, 2) << "only what the list selected goes into the file";
        EXPECT_EQ(w.prices_text().find("14-horde"), std::string::npos);
    }
}

TEST(PriceKeeper, FailedDownloadsAreCountedAndTheOlderTablesServe) {
    KeeperWorld w;
    w.keep("eu", test::bright_horde());
    V1House newer = test::bright_horde();
    newer.updated = world_now;
    V1House alliance = test::bright_alliance();
    w.serve({newer, alliance, test::commodities()});
    // These answers replace the ones that serve has just set up for the tables, so they must come
    // after it. The list itself stays good and only the downloads fail.
    for (const char* key : {"11-horde", "12-alliance", "commodities"})
        w.fetcher.answer(w.table_url(key), 500, "{}");
    PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.failed, 3);
    EXPECT_TRUE(has_line(pass.messages,
                         "3 auction houses could not be downloaded; the last good prices are kept (at most 30 days)."));
    EXPECT_EQ(pass.houses, 1) << "the older copy of 11-horde";
    // The tag is held back while any wanted table is missing. If it were kept, the next ask could
    // be answered with a 304, and no table would be downloaded.
    EXPECT_EQ(w.stored_tag(), "") << "the next ask reads the whole list";

    w.fetcher.answer(w.table_url("12-alliance"), 200, test::v1_table(alliance, test::some_items()));
    w.fetcher.answer(w.table_url("commodities"), 200, test::v1_table(test::commodities(), test::some_items()));
    // A table the server calls another house's, or one over 30 days old, fails too.
    V1House stale = newer;
    // The list still gives 11-horde as updated at world_now, but the table that arrives is dated
    // 31 days back, past the limit of 30. It is refused, and the copy kept at the start goes on
    // serving, which makes three houses with the two good downloads.
    stale.updated = world_now - 31 * a_day;
    w.fetcher.answer(w.table_url("11-horde"), 200, test::v1_table(stale, test::some_items()));
    pass = w.run(our_realms, world_now + 10, true);
    EXPECT_EQ(pass.failed, 1);
    EXPECT_TRUE(has_line(pass.messages,
                         "1 auction house could not be downloaded; the last good prices are kept (at most 30 days)."));
    EXPECT_EQ(pass.houses, 3);
}

TEST(PriceKeeper, ACopyThatCannotBeKeptIsUsedThisTimeOnly) {
    KeeperWorld w;
    w.serve({test::bright_horde()});
    // Lets the download succeed but makes the rename inside the price-houses folder fail, so the
    // table exists only in memory during this pass.
    w.fs.fail_from(FsOp::rename, 1, "price-houses");
    const PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.downloaded, 1);
    EXPECT_EQ(pass.houses, 1);
    EXPECT_EQ(pass.messages, std::vector<std::string>{"Corvane Hub could not keep a copy of one auction house's "
                                                      "prices; they are used this time only."});
    // Nothing on disk backs this table, so the tag is not noted either; the next ask must read the
    // list in full and can fetch the table again.
    EXPECT_EQ(w.stored_tag(), "");
}

// A house without realms can be assigned only when it is the sole one of its faction. 24-alliance
// is, so it is taken. 21-horde and 22-horde compete, so neither is downloaded and the user is
// told; 23-horde names Brightmoor and is matched directly.
TEST(PriceKeeper, SeveralRealmlessHousesOfAFactionNeedAMatch) {
    KeeperWorld w;
    w.serve({{"21-horde", "Horde", world_now - an_hour, {}},
             {"22-horde", "Horde", world_now - an_hour, {}},
             {"23-horde", "Horde", world_now - an_hour, {"Brightmoor"}},
             {"24-alliance", "Alliance", world_now - an_hour, {}}});
    PricePass pass = w.run(our_realms);
    EXPECT_TRUE(has_line(pass.messages,
                         "Several WoW Forever auction houses were found, and none is matched to your "
                         "realm yet. Open the auction house in the game once so Corvane Hub can find "
                         "yours."));
    EXPECT_EQ(w.calls_to(w.table_url("21-horde")), 0);
    EXPECT_EQ(w.calls_to(w.table_url("22-horde")), 0);
    EXPECT_EQ(w.calls_to(w.table_url("23-horde")), 1);
    EXPECT_EQ(w.calls_to(w.table_url("24-alliance")), 1) << "the only realm-less Alliance house";
    EXPECT_EQ(pass.houses, 2);

    // With the version 2 list, the busiest realm-less house of the faction is a guess.
    w.fetcher.answer(w.v2_url("/houses"), 200,
                     test::v2_houses({{"21-horde", "Horde", world_now - an_hour, {}, 100},
                                      {"22-horde", "Horde", world_now - an_hour, {}, 900}}));
    pass = w.run(our_realms, world_now + 1, true);
    EXPECT_EQ(w.calls_to(w.table_url("22-horde")), 1);
    EXPECT_EQ(w.calls_to(w.table_url("21-horde")), 0);
    EXPECT_FALSE(has_line(pass.messages,
                          "Several WoW Forever auction houses were found, and none is matched to your "
                          "realm yet. Open the auction house in the game once so Corvane Hub can find "
                          "yours."));
    EXPECT_EQ(pass.guessed, 1) << "Salt Marsh's Horde house is the guess";
    EXPECT_TRUE(w.prices_text().find("[\"Salt Marsh\"] = { Alliance = \"24-alliance\", Horde = \"22-horde\" },") !=
                std::string::npos)
        << w.prices_text();
    EXPECT_TRUE(w.prices_text().find("guessed = {") != std::string::npos);
}

// Without tables the outcome depends on whether a price file is already there. Creating one would
// serve nothing, but leaving an existing one would keep outdated prices in the game, so that one
// is overwritten with the empty form.
TEST(PriceKeeper, NoTablesAndNoFileWritesNothing) {
    KeeperWorld w;
    const PricePass pass = w.run(our_realms, world_now, false, false);
    EXPECT_EQ(pass.houses, 0);
    EXPECT_EQ(pass.files_written, 0);
    EXPECT_FALSE(std::filesystem::exists(w.prices_file()));
    EXPECT_EQ(string_field(w.folder_notes(), "stamp"), "");

    // A file that exists becomes the empty price file.
    w.temp.write("game/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua", "old prices");
    const PricePass emptied = w.run(our_realms, world_now, false, false);
    EXPECT_EQ(emptied.files_written, 1);
    EXPECT_EQ(w.prices_text(), render_empty_prices_file());
}

TEST(PriceKeeper, APriceFileThatCannotBeWrittenIsTriedAgain) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.temp.write("game/_forever_/Interface/AddOns/CorvaneSuite_Plans/Prices.lua", "old");
    // The fault is limited to paths with Prices.lua, so saving the notes still works in the same
    // pass. The old file must be there for the promise in the message, that it is untouched, to
    // mean something.
    w.fs.fail_from(FsOp::rename, 1, "Prices.lua");
    PricePass pass = w.run(our_realms);
    EXPECT_EQ(pass.file_failures, 1);
    EXPECT_TRUE(has_line(pass.messages,
                         "The price file for the game could not be written (the price file could not "
                         "be written; what was there is untouched); Corvane Hub tries again later."));
    EXPECT_NE(string_field(w.folder_notes(), "sum"), "") << "the notes take the new sum anyway";
    w.fs.clear_faults();
    // Only ten seconds later and not asked for, so no download is due. The write must happen all
    // the same: the noted sum already matches the new prices, and a keeper that trusted it alone
    // would leave the old file in place.
    pass = w.run(our_realms, world_now + 10);
    EXPECT_EQ(pass.files_written, 1) << "the file on disk still differs";
    EXPECT_EQ(pass.file_failures, 0);
}

// Notes that exist but do not parse stop the pass before any request or write, and the broken file
// stays byte for byte, since saving over it would lose what it held for other folders. A missing
// file is no error and simply means a fresh start.
TEST(PriceKeeper, UnreadableOrUnsavableNotes) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.temp.write("data/price-state.lua", "CorvaneHubData = {");
    PricePass pass = w.run(our_realms);
    EXPECT_FALSE(pass.ok);
    EXPECT_EQ(pass.note, "Corvane Hub's own price notes could not be read, so nothing was downloaded or changed.");
    EXPECT_TRUE(w.fetcher.calls().empty());
    EXPECT_FALSE(std::filesystem::exists(w.prices_file()));
    EXPECT_EQ(test::TempFolder::read(w.data() + "/price-state.lua"), "CorvaneHubData = {");

    std::filesystem::remove(w.data() + "/price-state.lua");
    w.fs.fail_from(FsOp::rename, 1, "price-state");
    pass = w.run(our_realms);
    EXPECT_FALSE(pass.ok);
    // Guards the back() calls below, which would be undefined on an empty vector.
    ASSERT_FALSE(pass.messages.empty());
    EXPECT_TRUE(pass.messages.back().starts_with("Corvane Hub could not save its price notes: "))
        << pass.messages.back();
    // The prices reach the game even when the notes cannot be saved; only ok and the last message
    // show the failure.
    EXPECT_EQ(pass.files_written, 1);
}

// Hands every ask on, and the first time does what the other instance does meanwhile.
class MeanwhileFetcher final : public IPriceFetcher {
public:
    MeanwhileFetcher(IPriceFetcher& inner, std::function<void()> meanwhile)
        : inner_(inner), meanwhile_(std::move(meanwhile)) {}
    HttpResult get(const std::string& url, std::int64_t max_bytes) override {
        act();
        return inner_.get(url, max_bytes);
    }
    TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes, const std::string& etag) override {
        act();
        return inner_.get_if_changed(url, max_bytes, etag);
    }

private:
    void act() {
        if (!meanwhile_) return;
        // The action is moved out and the member cleared before the call. A moved-from
        // std::function is left in an unspecified state, so the explicit nullptr is what makes
        // later requests skip it; it also keeps an action that sends requests itself from starting
        // again.
        const std::function<void()> once = std::move(meanwhile_);
        meanwhile_ = nullptr;
        once();
    }

    IPriceFetcher& inner_;
    std::function<void()> meanwhile_;
};

// The other instance's pass saves the notes of its game folder while this pass asks the server:
// this pass lays only its own folder's notes over them.
TEST(PriceKeeper, NotesTheOtherInstanceSavesDuringThePassStay) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    const std::string other_folder = w.temp.at("other/_forever_");
    // The write happens just before the first request is handed on, while the pass is already
    // under way. If the keeper saved the whole state it had loaded at the start, the other
    // folder's entry would be lost.
    MeanwhileFetcher fetcher(w.fetcher, [&] {
        w.temp.write("data/price-state.lua", "CorvaneHubData = { format = 1, folders = { [\"" + other_folder +
                                                 "\"] = { lastTry = 5, region = \"us\" } } }\n");
    });
    const PricePass pass =
        PriceKeeper{&w.fs, &w.store, &w.clock}.run(w.forever(), our_realms, w.settings, &fetcher, world_now, false);
    EXPECT_TRUE(pass.ok);
    // Calling front() is fine although the vector should be empty: googletest evaluates the
    // streamed part only when the check fails, and then there is a message.
    EXPECT_TRUE(pass.messages.empty()) << pass.messages.front();
    EXPECT_EQ(w.last_try(), world_now);
    const StoreRead read = w.store.load(price_state_store);
    const Value* folders = table_field_table(read.table, "folders");
    ASSERT_NE(folders, nullptr);
    const Value* other = table_get(*folders->as_table(), other_folder);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(string_field(*other, "region"), "us");
}

TEST(PriceKeeper, NotesSayWhyNothingIsAsked) {
    KeeperWorld w;
    w.serve(w.usual_houses());
    w.keep("eu", test::bright_horde());
    w.temp.write("data/price-config.lua", "CorvaneHubData = { enabled = false }\n");
    // The settings are read once and handed to the pass, so each change to price-config.lua has to
    // be followed by a new read or the pass would still run with the earlier values.
    w.settings = read_price_settings(w.store);
    // This is the user's own ask, and it still sends nothing: the switch in the settings outranks
    // it. It does not stop the local half of the pass, which turns the kept table into a price
    // file.
    PricePass pass = w.run(our_realms, world_now, true);
    EXPECT_EQ(pass.note, "Downloading prices is switched off in Corvane Hub's price settings.");
    EXPECT_FALSE(pass.tried);
    EXPECT_TRUE(w.fetcher.calls().empty());
    EXPECT_EQ(pass.files_written, 1) << "the kept tables still go to the game";

    w.temp.write("data/price-config.lua", "CorvaneHubData = { endpoint = \"http://example.com\" }\n");
    w.settings = read_price_settings(w.store);
    pass = w.run(our_realms, world_now, true);
    EXPECT_FALSE(pass.note.empty());
    // A problem with the settings is passed on in the settings' own words, so this compares with
    // what reading them reports and does not repeat the text.
    EXPECT_EQ(pass.note, read_price_settings(w.store).message);
    EXPECT_FALSE(pass.tried);

    std::filesystem::remove(w.data() + "/price-config.lua");
    w.settings = read_price_settings(w.store);
    // Neither name gives a usable realm: one is 65 characters long, the other has nothing but an
    // apostrophe and a hyphen. With no realm left the pass cannot choose houses, so it does not
    // contact the server even when asked.
    const std::string long_name(65, 'x');
    pass = w.run({long_name, "'-"}, world_now, true);
    EXPECT_EQ(pass.note,
              "No WoW Forever character was found yet, so Corvane Hub does not know which realm's prices "
              "to get.");
    EXPECT_TRUE(pass.realms.empty());
    EXPECT_FALSE(pass.tried);
}

TEST(PriceKeeper, ClassicEraGetsOnlyANote) {
    KeeperWorld w;
    // Recording begins before the pass, so the empty record below proves that this flavour returns
    // without touching the disk, not even to read the notes, although the user asked.
    w.fs.record_calls(true);
    const PriceKeeper keeper{&w.fs, &w.store, &w.clock};
    const PricePass pass = keeper.run(w.classic(), our_realms, w.settings, &w.fetcher, world_now, true);
    EXPECT_EQ(pass.note,
              "Blizzard serves no Classic Era auction data; Classic Era keeps Corvane Zovor's own auction "
              "scans.");
    EXPECT_TRUE(w.fs.recorded().empty());
    EXPECT_TRUE(w.fetcher.calls().empty());
}

TEST(PriceKeeper, TheRegionComesFromTheSettingsThenTheGameThenUs) {
    KeeperWorld w;
    // Takes the three sources away one by one in a single world. The game's Config.wtf gives eu, a
    // region in the settings wins over it, clearing the setting brings the game's value back into
    // play, and without the file the default us remains.
    EXPECT_EQ(w.run(our_realms, world_now, false, false).region, "eu");
    w.settings.region = "kr";
    EXPECT_EQ(w.run(our_realms, world_now, false, false).region, "kr");
    w.settings.region.clear();
    std::filesystem::remove(w.flavour_folder() + "/WTF/Config.wtf");
    EXPECT_EQ(w.run(our_realms, world_now, false, false).region, "us");
}

}  // namespace
}  // namespace lw
