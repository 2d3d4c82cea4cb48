/*
 * Runs the matcher that decides which auction house a player's scan came from, with the price
 * server replaced by maps of prepared tables. A Matcher holds the world's files and these maps; a
 * test writes a scan, fills in houses, tables or hour rows, calls run, and then checks the
 * counters, the messages and the notes on disk. A fitting table settles a full scan; when the
 * tables give no answer, the costlier comparison at the scan's hour follows, within a daily
 * budget. The notes carry state from one run to the next, so repeated runs on one Matcher show
 * what is skipped, retried or kept.
 */
#include "prices/match/house_matcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "prices/match/house_match_notes.h"
#include "prices/settings/price_checks.h"
#include "tests/support/prices/price_world.h"

namespace lw {
namespace {

using test::a_day;
using test::an_hour;
using test::PriceWorld;
using test::world_now;
using test::WorldScan;

// The usual scan is one hour old, the same age as the default house and table, so ages play no
// part unless a test changes them.
constexpr double scan_t = world_now - an_hour;

// The empty last field is the list that the last argument of candidate_houses is looked up in; the
// candidates test fills it with 7.
MatchHouse house(const std::string& id, double updated = world_now - an_hour, std::int64_t listings = 100) {
    return MatchHouse{id, ruleset_label(id), updated, listings, {}};
}

PriceHouseTable table_for(const std::string& id, const std::vector<HouseItem>& rows, double updated = scan_t) {
    PriceHouseTable t;
    t.id = id;
    t.faction = ruleset_label(id);
    t.updated = updated;
    t.items = rows;
    t.ok = true;
    return t;
}

// An hour table holding the rows, all asked from the server.
MatchHourTable hour_rows(const std::vector<HouseItem>& rows, int asked) {
    MatchHourTable t;
    t.ok = true;
    t.rows = rows;
    t.asked = asked;
    return t;
}

// Compares whole messages, so the numbers inside a text are checked along with its wording.
bool has_message(const HouseMatchResult& r, const std::string& text) {
    return std::find(r.messages.begin(), r.messages.end(), text) != r.messages.end();
}

// Each test, or each case in a loop, makes its own Matcher, because the notes and the recorded
// calls outlive a run.
struct Matcher {
    PriceWorld w;
    std::vector<MatchHouse> houses;
    std::map<std::string, PriceHouseTable> tables;
    std::map<std::string, MatchHourTable> hours;
    std::vector<std::string> hour_calls;
    int list_calls = 0;

    // The scan's own realm may be empty, while the character is on Brightmoor, the realm that run
    // passes by default.
    void scan(const WorldScan& s) { w.write_account("ACC1", {{"Brightmoor", "Aldra", s.faction}}, {s}); }

    HouseMatchResult run(double now = world_now, bool with_hours = true,
                         std::vector<std::string> realms = {"Brightmoor"}, std::string region = "eu") {
        const ListMatchHouses list = [this] {
            ++list_calls;
            return houses;
        };
        const FetchHouseTable fetch = [this](const MatchHouse& h) -> std::optional<PriceHouseTable> {
            const auto it = tables.find(h.id);
            // A house without a prepared table gives no table, which lets a test skip straight to
            // the hour comparison.
            if (it == tables.end()) return std::nullopt;
            return it->second;
        };
        const FetchHourTable hour = [this](const MatchHouse& h, const std::vector<std::int64_t>&, double) {
            // The call is recorded before the lookup, so failed asks are counted as well.
            hour_calls.push_back(h.id);
            const auto it = hours.find(h.id);
            // Without prepared rows the answer is a successful but empty table with 0 asked; a
            // server failure has to be set up with ok = false.
            return it != hours.end() ? it->second : hour_rows({}, 0);
        };
        // An empty FetchHourTable switches off the comparison at the hour, so its messages do not
        // appear either.
        return match_houses_to_scans(w.fs, w.store, w.forever(), region, realms, list, 0, now, fetch,
                                     with_hours ? hour : FetchHourTable{});
    }
    HouseMatchNotes notes() { return load_house_match_notes(w.store); }
    // ASSERT_EQ needs a function returning void, and on failure it leaves save only; the calling
    // test goes on.
    void save(const HouseMatchNotes& n) { ASSERT_EQ(save_house_match_notes(w.store, n).code, 0); }
};

TEST(HouseMatcher, AFullScanMatchesByItsTables) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(30);
    m.scan({"s1", "Brightmoor", "Horde", scan_t, true, items});
    m.houses = {house("2-horde"), house("1-horde"), house("3-alliance")};
    // The houses are listed with the wrong one first, so the match cannot come from their order.
    // The table built with 900 fits at 0.00.
    m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items));
    m.tables["2-horde"] = table_for("2-horde", test::table_of_scan(items, 900));
    const HouseMatchResult r = m.run();
    EXPECT_EQ(r.scans, 1);
    EXPECT_EQ(r.matched, 1);
    // Three houses are listed, but "3-alliance" is of another faction than the scan and its table
    // is not fetched.
    EXPECT_EQ(r.tables_asked, 2);
    EXPECT_EQ(r.houses_asked, 0) << "30 items: no comparison at the hour";
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(has_message(r, "faction Horde: matched a house (best 1.00, next 0.00, 2 houses)."));
    const HouseMatchNotes notes = m.notes();
    ASSERT_EQ(notes.matches.size(), 1u);
    const HouseMatch& found = notes.matches[0];
    // The match is region-wide, with an empty realm in its key, though the scan's realm is still
    // noted in the realm field.
    EXPECT_EQ(house_match_key(found), "eu||Horde");
    EXPECT_EQ(found.house, "1-horde");
    EXPECT_EQ(found.realm, "Brightmoor");
    // Two different times are kept: when the scan was made and when the match was made. The next
    // test shows that both decide whether to compare again.
    EXPECT_EQ(found.scan, scan_t);
    EXPECT_EQ(found.at, world_now);
    EXPECT_FALSE(found.manual);

    // The same scan again: the match stands, nothing is asked.
    const HouseMatchResult again = m.run(world_now + 60);
    EXPECT_EQ(again.tables_asked, 0);
    EXPECT_FALSE(again.changed);
}

TEST(HouseMatcher, EarlierMatchesKeepTheScanFromBeingComparedAgain) {
    struct Case {
        bool manual;
        double at;
        double scan;
        bool compared;
        const char* why;
    };
    // An automatic match is compared again only when it is at least seven days old and comes from
    // an older scan. The third row meets both, with exactly seven days; the second fails on age
    // and the fourth on the scan, though it is eight days old.
    const Case cases[] = {
        {true, world_now - 30 * a_day, 0, false, "a choice is never touched"},
        {false, world_now - 6 * a_day, scan_t - a_day, false, "six days old"},
        {false, world_now - 7 * a_day, scan_t - a_day, true, "a week old and from an older scan"},
        {false, world_now - 8 * a_day, scan_t, false, "made from this scan"},
    };
    for (const Case& c : cases) {
        Matcher m;
        const std::vector<ScanItem> items = test::scan_items(30);
        m.scan({"s1", "", "Horde", scan_t, true, items});
        m.houses = {house("1-horde")};
        m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items));
        HouseMatchNotes notes;
        HouseMatch earlier;
        earlier.region = "eu";
        earlier.faction = "Horde";
        // This house is not in the list, so "9-horde" in the notes afterwards means the earlier
        // match was left alone.
        earlier.house = "9-horde";
        earlier.manual = c.manual;
        earlier.at = c.at;
        earlier.scan = c.scan;
        notes.matches.push_back(earlier);
        m.save(notes);
        const HouseMatchResult r = m.run();
        EXPECT_EQ(r.tables_asked, c.compared ? 1 : 0) << c.why;
        EXPECT_EQ(m.notes().matches.at(0).house, c.compared ? "1-horde" : "9-horde") << c.why;
    }
}

TEST(HouseMatcher, AQuickBrowseIsKeptAsUnsureWithoutAGap) {
    Matcher m;
    std::vector<ScanItem> items = test::scan_items(60);
    // The quantities are cleared before the scan is written. A browse also has its full flag off,
    // and its 60 items would otherwise be enough for a comparison.
    for (ScanItem& item : items)
        item.quantity = 0;
    m.scan({"s1", "", "Alliance", scan_t, false, items});
    m.houses = {house("1-alliance", world_now - 2 * an_hour)};
    // This table would fit, so the 0 tables asked below shows that the scan's kind stopped the
    // comparison, not a lack of data.
    m.tables["1-alliance"] = table_for("1-alliance", test::table_of_scan(items));
    const HouseMatchResult r = m.run();
    EXPECT_EQ(r.unsure, 1);
    EXPECT_EQ(r.tables_asked, 0) << "a quick browse compares no tables";
    EXPECT_TRUE(m.hour_calls.empty());
    EXPECT_TRUE(has_message(
        r, "faction Alliance: that scan was a quick browse with no quantities; only a full scan can pick a house."));
    // The scan is noted with its time alone. Its gap is 0 although the house was updated an hour
    // before the scan.
    EXPECT_EQ(m.notes().unsure.at("eu||Alliance"), (UnsureScan{scan_t, 0, false, 0}));
}

TEST(HouseMatcher, TooManyHousesForTheHourComparison) {
    Matcher m;
    m.scan({"s1", "", "Horde", scan_t, true, test::scan_items(100)});
    // Nine houses bring the share down to 35 items each, which agrees with 320 asks split between
    // them: 320 / 9 = 35. Eight would get 40, just enough.
    for (int i = 1; i <= 9; ++i)
        m.houses.push_back(house(std::to_string(i) + "-horde"));
    HouseMatchNotes notes;
    // A day is the time divided by a_day and rounded down. The 50 asks belong to yesterday, so
    // they must not count for today.
    notes.hour_asked = {std::floor(world_now / a_day) - 1, 50};
    m.save(notes);
    const HouseMatchResult r = m.run();
    EXPECT_TRUE(has_message(r,
                            "faction Horde, at the scan's hour: too few items, or too many auction houses, to "
                            "compare (35 items each, 40 needed)."));
    EXPECT_TRUE(m.hour_calls.empty());
    EXPECT_TRUE(r.changed) << "a new day's count is saved even when nothing else changed";
    EXPECT_EQ(m.notes().hour_asked, HourAsked{}) << "a count of 0 is left out of the file";
}

TEST(HouseMatcher, TheDailyBudgetOfHourAsks) {
    struct Case {
        int houses;
        int items;
        std::int64_t asked_today;
        bool asked;
    };
    // The rows agree with at most 640 asks a day. 5 houses with 60 items need no more than 300,
    // and with 200 that is 500. 8 houses with 40 items need 320: with 320 asked before, the sum is
    // exactly 640 and still allowed, with 321 it is one too many. In the second row 320 more on
    // top of 400 would be 720.
    const Case cases[] = {{5, 60, 200, true}, {8, 100, 400, false}, {8, 40, 320, true}, {8, 40, 321, false}};
    for (const Case& c : cases) {
        Matcher m;
        m.scan({"s1", "", "Horde", scan_t, true, test::scan_items(c.items)});
        for (int i = 1; i <= c.houses; ++i)
            m.houses.push_back(house(std::to_string(i) + "-horde"));
        HouseMatchNotes notes;
        notes.hour_asked = {std::floor(world_now / a_day), c.asked_today};
        m.save(notes);
        const HouseMatchResult r = m.run();
        // Either each house is asked once or none is; the budget is settled before the first ask,
        // not in the middle.
        EXPECT_EQ(m.hour_calls.size(), c.asked ? static_cast<std::size_t>(c.houses) : 0u) << c.houses << " " << c.items;
        EXPECT_EQ(has_message(r,
                              "faction Horde, at the scan's hour: enough was asked of the price server today; "
                              "Corvane Hub tries again tomorrow."),
                  !c.asked);
    }
}

TEST(HouseMatcher, TheHourComparisonPicksTheHouseThatHeldTheScan) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(40);
    m.scan({"s1", "Brightmoor", "Horde", scan_t, true, items});
    m.houses = {house("1-horde"), house("2-horde")};
    // No tables are set in this test, so the answer can come from the hour rows alone.
    m.hours["1-horde"] = hour_rows(test::table_of_scan(items), 40);
    m.hours["2-horde"] = hour_rows(test::table_of_scan(items, 500), 40);
    const HouseMatchResult r = m.run();
    EXPECT_EQ(r.houses_asked, 2);
    // One ask counts per item and house: 40 items for 2 houses make 80, the number that goes into
    // the day's count below.
    EXPECT_EQ(r.histories_asked, 80);
    EXPECT_EQ(r.matched, 1);
    // Both houses exist, but neither has a table, so the first comparison reports that it has
    // nothing to work with before the second one starts.
    EXPECT_TRUE(has_message(r, "faction Horde: no auction house of that faction to compare with yet."));
    EXPECT_TRUE(has_message(r,
                            "faction Horde, at the scan's hour: matched a house (best fit 1.00, next 0.00, 2 "
                            "houses, 40 items, 40 at exactly its lowest price)."));
    const HouseMatchNotes notes = m.notes();
    EXPECT_EQ(notes.matches.at(0).house, "1-horde");
    EXPECT_EQ(notes.hour_asked, (HourAsked{std::floor(world_now / a_day), 80}));
    // A matched scan leaves no unsure entry behind.
    EXPECT_TRUE(notes.unsure.empty());
}

TEST(HouseMatcher, AFailingServerDuringTheHourComparisonIsTriedAgain) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(40);
    m.scan({"s1", "", "Horde", scan_t, true, items});
    m.houses = {house("1-horde"), house("2-horde")};
    // Both houses fit the scan as well: the tables cannot tell.
    m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items, 1));
    m.tables["2-horde"] = table_for("2-horde", test::table_of_scan(items, 2));
    MatchHourTable failed;
    // The failure comes after 3 asks, so the count and the outcome can be checked apart from each
    // other.
    failed.ok = false;
    failed.asked = 3;
    m.hours["1-horde"] = failed;
    const HouseMatchResult r = m.run();
    EXPECT_TRUE(has_message(r,
                            "faction Horde: not sure yet (best 1.00, next 1.00, 2 houses): the best two are too "
                            "close to tell apart."));
    // Between the tables and the hour there is a second, stricter test on the same tables. It ties
    // as well, which is why the hour is asked for at all.
    EXPECT_TRUE(has_message(r,
                            "faction Horde, as a part of a house: not sure yet (best fit 1.00, next 1.00, 2 houses, "
                            "40 items, 40 at exactly its lowest price): two houses hold the scan about as well."));
    EXPECT_EQ(m.hour_calls, std::vector<std::string>{"1-horde"}) << "the first failure stops the asks";
    EXPECT_TRUE(has_message(r,
                            "faction Horde, at the scan's hour: the price server did not answer for every auction "
                            "house; Corvane Hub tries again in an hour."));
    HouseMatchNotes notes = m.notes();
    EXPECT_EQ(notes.hour_asked.n, 3) << "the asks made count against the day";
    // The scan stays unsure with its hour flag off; that is what lets a later pass ask again.
    EXPECT_FALSE(notes.unsure.at("eu||Horde").hour);

    // The next pass asks again; once done, the same scan with the same houses is left alone.
    m.hours.erase("1-horde");
    m.hour_calls.clear();
    m.run(world_now + an_hour);
    EXPECT_EQ(m.hour_calls.size(), 2u);
    // The flag now says that the hour was compared to the end, so the pass an hour later asks
    // nothing, fetches no tables and says nothing.
    EXPECT_TRUE(m.notes().unsure.at("eu||Horde").hour);
    m.hour_calls.clear();
    const HouseMatchResult later = m.run(world_now + 2 * an_hour);
    EXPECT_TRUE(m.hour_calls.empty());
    EXPECT_EQ(later.tables_asked, 0);
    EXPECT_TRUE(later.messages.empty());
}

TEST(HouseMatcher, TheStrictTestNeedsTablesNearTheScan) {
    // The tables' own times are moved, not those of the houses. Both values lie after the scan,
    // and even after the run's clock; the distance to the scan is what counts.
    for (const double away : {6 * an_hour, 7 * an_hour}) {
        Matcher m;
        const std::vector<ScanItem> items = test::scan_items(40);
        m.scan({"s1", "", "Horde", scan_t, true, items});
        m.houses = {house("1-horde"), house("2-horde")};
        m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items, 1), scan_t + away);
        m.tables["2-horde"] = table_for("2-horde", test::table_of_scan(items, 2), scan_t + away);
        // With the hour comparison off, the messages can come only from the two tests on the
        // tables.
        const HouseMatchResult r = m.run(world_now, false);
        ASSERT_FALSE(r.messages.empty());
        EXPECT_TRUE(r.messages[0].starts_with("faction Horde: not sure yet"));
        // Six hours still counts as near: the strict test adds its message as the second one. At
        // seven hours it is skipped and the first stands alone.
        EXPECT_EQ(r.messages.size(), away <= 6 * an_hour ? 2u : 1u) << away;
    }
}

TEST(HouseMatcher, AScanOlderThanTheServersHistoryIsNeverAskedAbout) {
    Matcher m;
    // 2,581,201 seconds are 29 days, 21 hours and one second.
    const double old = world_now - 2'581'201;
    const std::vector<ScanItem> items = test::scan_items(40);
    m.scan({"s1", "", "Horde", old, true, items});
    m.houses = {house("1-horde"), house("2-horde")};
    // The tables fit equally well, so the scan stays unsure and the matcher gets as far as the
    // hour comparison.
    m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items, 1), world_now - an_hour);
    m.tables["2-horde"] = table_for("2-horde", test::table_of_scan(items, 2), world_now - an_hour);
    const std::string message =
        "faction Horde, at the scan's hour: the scan is older than the price server's history; nothing is asked for.";
    EXPECT_TRUE(has_message(m.run(), message));
    EXPECT_TRUE(m.hour_calls.empty());
    // More than a day later the same scan is still too old, but the user is told about it once and
    // not on each pass.
    const HouseMatchResult again = m.run(world_now + a_day + 1);
    EXPECT_FALSE(has_message(again, message));
    EXPECT_TRUE(m.hour_calls.empty());
}

TEST(HouseMatcher, ANewMatchReplacesTheAutomaticRealmMatchesOfItsFaction) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(25);
    m.scan({"s1", "Brightmoor", "Horde", scan_t, true, items});
    m.houses = {house("1-horde")};
    m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items));
    HouseMatchNotes notes;
    HouseMatch automatic;
    automatic.region = "eu";
    automatic.realm_key = "brightmoor";
    automatic.realm = "Brightmoor";
    automatic.faction = "Horde";
    automatic.house = "7-horde";
    // Copied from the automatic match, so both name "7-horde"; the realm and the manual flag are
    // what set them apart.
    HouseMatch chosen = automatic;
    chosen.realm_key = "saltmarsh";
    chosen.realm = "Salt Marsh";
    chosen.manual = true;
    notes.matches = {automatic, chosen};
    // The viewed key names the automatic match that is about to go.
    notes.viewing = "eu|brightmoor|Horde";
    notes.unsure["eu|saltmarsh|Horde"] = UnsureScan{5, 0, false, 0};
    m.save(notes);
    m.run();
    notes = m.notes();
    ASSERT_EQ(notes.matches.size(), 2u);
    EXPECT_EQ(house_match_key(notes.matches[0]), "eu|saltmarsh|Horde") << "the user's choice stays";
    EXPECT_EQ(house_match_key(notes.matches[1]), "eu||Horde");
    // The view follows the replaced match to the new region-wide key, and does not end up pointing
    // at nothing.
    EXPECT_EQ(notes.viewing, "eu||Horde");
    // The entry was noted under Salt Marsh, yet a match for Horde in the region settles it too.
    EXPECT_TRUE(notes.unsure.empty());
}

TEST(HouseMatcher, MoreThan200MatchesKeepChoicesThenTheNewest) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(25);
    m.scan({"s1", "", "Horde", scan_t, true, items});
    m.houses = {house("1-horde")};
    m.tables["1-horde"] = table_for("1-horde", test::table_of_scan(items));
    HouseMatchNotes notes;
    for (int i = 0; i < 200; ++i) {
        HouseMatch other;
        other.region = "us";
        other.realm_key = "r" + std::to_string(i);
        other.realm = other.realm_key;
        other.faction = "Alliance";
        other.house = std::to_string(i + 1) + "-alliance";
        // Four of the 200 are manual: r0, r50, r100 and r150. r0 has the lowest time of all, so it
        // would be the first to go if age alone decided.
        other.manual = i % 50 == 0;
        other.at = 1000 + i;
        notes.matches.push_back(other);
    }
    m.save(notes);
    m.run();
    notes = m.notes();
    // The new match makes 201, one over the limit. The 4 choices come first, which leaves 196
    // places for 197 automatic matches, sorted from the newest.
    ASSERT_EQ(notes.matches.size(), 200u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(notes.matches[i].manual);
    EXPECT_EQ(notes.matches[4].house, "1-horde") << "the newest automatic match";
    // r2 holds "3-alliance", as the house number is one above the realm number.
    EXPECT_EQ(notes.matches.back().house, "3-alliance") << "the oldest automatic match (r1) is left out";
}

// A house chosen on the auction pages while the matcher waits on the price server is kept.
TEST(HouseMatcher, AChoiceMadeDuringARunIsKept) {
    Matcher m;
    const std::vector<ScanItem> items = test::scan_items(30);
    m.scan({"s1", "", "Horde", scan_t, true, items});
    m.houses = {house("1-horde")};
    HouseMatchNotes before;
    // An old view is saved first: if the matcher wrote back the notes it had read at its start,
    // this value would return.
    before.viewing = "other:5-horde";
    m.save(before);

    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    bool go_on = false;
    // Holds the matcher inside its fetch: it reports that it has arrived, then waits until the
    // test lets it go. The wait gives up the mutex, so the test can take it to set go_on.
    const FetchHouseTable slow = [&](const MatchHouse& h) -> std::optional<PriceHouseTable> {
        std::unique_lock<std::mutex> lock(mutex);
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [&] { return go_on; });
        return table_for(h.id, test::table_of_scan(items));
    };
    HouseMatchResult result;
    std::thread run([&] {
        result = match_houses_to_scans(m.w.fs, m.w.store, m.w.forever(), "eu", {"Brightmoor"}, [&] { return m.houses; },
                                       0, world_now, slow, {});
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waiting on the flag, not just on the signal, covers both a wake-up without cause and a
        // fetch that arrived before this line.
        changed.wait(lock, [&] { return waiting; });
    }
    // Made while the matcher is stopped in its fetch, so the matcher must hold no lock on the
    // notes while it waits for the server, or this call could not finish. It also has to merge its
    // result into the notes as they are by then.
    ASSERT_EQ(set_manual_house_match(m.w.store, "eu", "Salt Marsh", "9-alliance", world_now).code, 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        go_on = true;
    }
    changed.notify_all();
    // The result is written by the other thread, so it may be read only after the join.
    run.join();

    EXPECT_EQ(result.matched, 1);
    EXPECT_TRUE(result.notes_ok);
    const HouseMatchNotes notes = m.notes();
    ASSERT_EQ(notes.matches.size(), 2u);
    EXPECT_EQ(house_match_key(notes.matches[0]), "eu||Horde");
    EXPECT_EQ(house_match_key(notes.matches[1]), "eu|saltmarsh|Alliance");
    EXPECT_TRUE(notes.matches[1].manual);
    EXPECT_EQ(notes.viewing, "eu|saltmarsh|Alliance") << "the house the user chose to view stays";
}

TEST(HouseMatcher, NothingHappensWithoutItsInputs) {
    Matcher m;
    m.scan({"s1", "", "Horde", scan_t, true, test::scan_items(30)});
    m.houses = {house("1-horde")};
    // An unknown region, no realms, and realms with nothing left for a key each end the run early,
    // although a scan and a house are ready.
    for (const auto& [region, realms] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"xx", {"Brightmoor"}}, {"eu", {}}, {"eu", {"'-", " "}}}) {
        const HouseMatchResult r = m.run(world_now, true, realms, region);
        EXPECT_EQ(r.scans, 0) << region;
        EXPECT_TRUE(r.messages.empty());
    }
    // Checked before the run below, which has valid inputs; it shows that not even the list of
    // houses was asked for.
    EXPECT_EQ(m.list_calls, 0);
    m.w.temp.write("data/house-match.lua", "not a store");
    const HouseMatchResult r = m.run();
    EXPECT_FALSE(r.notes_ok);
    // The unreadable notes give one message and end the run, and the text on disk stays as it was.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].starts_with("Corvane Hub's auction house notes could not be read ("));
    EXPECT_EQ(test::TempFolder::read(m.w.temp.at("data/house-match.lua")), "not a store");
}

TEST(HouseMatcher, CandidatesAndTheNearestHour) {
    HouseScan scan;
    scan.faction = "Horde";
    // Four of the seven entries fail: another faction, "commodities", an update 31 days ago, and 0
    // listings. The wrong order of the rest shows that the result is sorted.
    std::vector<MatchHouse> houses = {house("3-horde"),
                                      house("2-alliance"),
                                      house("commodities"),
                                      house("4-horde", world_now - 31 * a_day),
                                      house("5-horde", world_now, 0),
                                      MatchHouse{"6-horde", "Horde", world_now, 5, {7}},
                                      house("1-horde")};
    std::vector<std::string> ids;
    // The pointers refer to entries of houses, so the ids are copied out before that vector is
    // changed further down.
    for (const MatchHouse* h : candidate_houses(houses, scan, world_now, 0))
        ids.push_back(h->id);
    // With 0 as the last argument the list inside a house does not matter, so "6-horde" with its 7
    // stays in.
    EXPECT_EQ(ids, (std::vector<std::string>{"1-horde", "3-horde", "6-horde"}));
    ids.clear();
    // With 7 a house must have 7 in its list; the houses with an empty list drop out.
    for (const MatchHouse* h : candidate_houses(houses, scan, world_now, 7))
        ids.push_back(h->id);
    EXPECT_EQ(ids, std::vector<std::string>{"6-horde"});
    houses.clear();
    for (int i = 10; i < 40; ++i)
        houses.push_back(house(std::to_string(i) + "-horde"));
    // 30 houses fit, but no more than 24 are returned.
    EXPECT_EQ(candidate_houses(houses, scan, world_now, 0).size(), 24u);

    const std::vector<V2HourRow> rows = {{100, 1}, {200, 2}, {300, 3}};
    EXPECT_EQ(nearest_hour_row(rows, 150)->lowest, 1) << "the first of two at the same distance";
    // A row may be up to 10,800 seconds away, which is three hours, with the limit included; one
    // second more gives no row, as does an empty list.
    EXPECT_EQ(nearest_hour_row(rows, 300 + 10'800)->lowest, 3);
    EXPECT_FALSE(nearest_hour_row(rows, 300 + 10'801));
    EXPECT_FALSE(nearest_hour_row({}, 5));
}

}  // namespace
}  // namespace lw
