// The header's texts from a snapshot: house entries, which houses the picker lists, the house
// line, the age line and the claim menu's entries.

#include "ui/auction/page/header_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/time_zone.h"

namespace hubui::auc {
namespace {

using test::fixture_house;
using test::synced;

// Plain data goes in and the exact strings come out, so no widget is built here. Table tests run
// one call per row and name the failing row, or print both texts. The house line and age line
// tests start from shared fixture snapshots and alter copies of them, so a changed fixture changes
// the expected texts too. The house line is checked together with its object name, because the
// style sheet picks the look by that name.
TEST(HeaderTexts, AHouseEntryNamesItsFactionOnce) {
    // The faction is added in brackets unless the name already holds it, whatever the case of its
    // letters. Without a name the id stands in and the same check runs on it: "77-neutral" already
    // says Neutral, but "12-horde" does not say Alliance. An empty faction adds no brackets.
    const struct {
        lw::V2House house;
        const char* expected;
    } cases[] = {
        {fixture_house("4372-horde", "Stormrage", "Horde", 1), "Stormrage (Horde)"},
        {fixture_house("4372-horde", "Stormrage Horde", "Horde", 1), "Stormrage Horde"},
        {fixture_house("4372-horde", "STORMRAGE HORDE", "Horde", 1), "STORMRAGE HORDE"},
        {fixture_house("4372-horde", "stormrage horde", "Horde", 1), "stormrage horde"},
        {fixture_house("77-neutral", "", "Neutral", 1), "77-neutral"},
        {fixture_house("12-horde", "", "Alliance", 1), "12-horde (Alliance)"},
        {fixture_house("77-neutral", "Booty Bay", "", 1), "Booty Bay"},
        {fixture_house("5-all", "<b>Salt</b> & Pepper", "All", 1), "<b>Salt</b> & Pepper (All)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(house_entry_text(c.house).toStdString(), c.expected);
}

// Reduces the picked houses to their ids, in the order given, so that a mismatch prints readable
// text instead of addresses. The pointers are read at once and not kept, so a test may change its
// list between calls.
std::vector<std::string> ids(const std::vector<const lw::V2House*>& houses) {
    std::vector<std::string> out;
    for (const lw::V2House* house : houses)
        out.push_back(house->id);
    return out;
}

TEST(HeaderTexts, EmptyHousesLeaveThePickerOnceAnyHouseHasItems) {
    lw::V2HouseList list;
    list.houses = {fixture_house("1-horde", "A", "Horde", 0), fixture_house("2-horde", "B", "Horde", 0)};
    EXPECT_EQ(ids(picker_houses(list, "")), (std::vector<std::string>{"1-horde", "2-horde"}))
        << "no house has items yet: every house is listed";
    // One house with 4 items is enough to drop both empty ones.
    list.houses.push_back(fixture_house("3-horde", "C", "Horde", 4));
    EXPECT_EQ(ids(picker_houses(list, "")), (std::vector<std::string>{"3-horde"}));
    // The shown house keeps its place in the list's order; it is not moved to the end or the
    // front.
    EXPECT_EQ(ids(picker_houses(list, "2-horde")), (std::vector<std::string>{"2-horde", "3-horde"}))
        << "the shown house stays, empty or not";
}

TEST(HeaderTexts, TheHouseLineSaysWhichHouseIsShownAndWhy) {
    const auto base = test::full_snapshot();
    struct Case {
        const char* what;
        std::function<void(hub::AuctionSnapshot&)> change;
        const char* name;
        const char* text;
    };
    // Each row removes one more source of the text: the match key first, then the faction, then
    // the house's name, until only the id is left.
    const Case cases[] = {
        {"matched from the scans", [](hub::AuctionSnapshot&) {}, "aucYourHouse",
         "Your auction house: Horde - Stormrage"},
        {"a match key no row has", [](hub::AuctionSnapshot& s) { s.match_key = "eu|nowhere|Horde"; }, "aucYourHouse",
         ""},
        {"no house",
         [](hub::AuctionSnapshot& s) {
             s.match_key.clear();
             // With neither a match key nor a house id there is nothing to name, so the line asks
             // the player to act.
             s.house_id.clear();
         },
         "aucYourHouseNone", "Open the auction house in game once so Corvane can find yours"},
        {"a guess",
         [](hub::AuctionSnapshot& s) {
             s.match_key.clear();
             // The "by faction" row below differs only in lacking this flag, so the pair shows
             // that an unsure house is never presented as the player's own.
             s.house_unsure = true;
         },
         "aucYourHouseNone", "Best guess — open the auction house once to confirm your house"},
        {"by faction", [](hub::AuctionSnapshot& s) { s.match_key.clear(); }, "aucYourHouse",
         "Your auction house: Horde"},
        {"another house, by name",
         [](hub::AuctionSnapshot& s) {
             s.match_key.clear();
             s.house_faction.clear();
             s.house_id = "4372-alliance";
         },
         "aucYourHouse", "Other auction house: Stormrage"},
        {"another house without a name",
         [](hub::AuctionSnapshot& s) {
             s.match_key.clear();
             s.house_faction.clear();
             s.house_id = "77-neutral";
         },
         "aucYourHouse", "Other auction house: 77-neutral"},
        {"another house the list lacks",
         [](hub::AuctionSnapshot& s) {
             s.match_key.clear();
             s.house_faction.clear();
             s.house_id = "9-horde";
             // Without the house list no name can be looked up, and the id is shown as it is.
             s.houses.reset();
         },
         "aucYourHouse", "Other auction house: 9-horde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps one row's change out of the next.
        hub::AuctionSnapshot snap = *base;
        c.change(snap);
        const HouseLine line = house_line(snap);
        EXPECT_EQ(line.object_name.toStdString(), c.name);
        EXPECT_EQ(line.text.toStdString(), c.text);
    }
}

TEST(HeaderTexts, TheAgeLineTellsWhenThePricesWereMadeAndTheNextRefresh) {
    // The line shows local clock times, so the zone must be fixed before the first call or the
    // expected texts would differ between machines.
    const test::ScopedTimeZone zone("UTC0");
    hub::AuctionSnapshot none;
    // A sync time alone is not price data: with no summaries the line still says there is none.
    none.synced_at = synced;
    EXPECT_EQ(age_line(none).toStdString(), "No Blizzard data yet");
    EXPECT_EQ(age_line(*test::full_snapshot()).toStdString(), "Blizzard data from 9:13 PM, next refresh ~10:28 PM");
    EXPECT_EQ(age_line(*test::houses_only_snapshot()).toStdString(),
              "Blizzard data from 9:43 PM, next refresh ~10:43 PM");
    hub::AuctionSnapshot older = *test::full_snapshot();
    // Two days in seconds. The sync is on Nov 14 at 10:13 PM, so the prices date from Nov 12, and
    // times on another day than the sync carry their date.
    older.summaries.front().updated = synced - 2 * 86400;
    // With no refresh time known, the line falls back to one hour after the prices were made:
    // 10:13 PM gives 11:13 PM.
    older.poll.next_refresh = 0;
    EXPECT_EQ(age_line(older).toStdString(), "Blizzard data from Nov 12, 10:13 PM, next refresh ~Nov 12, 11:13 PM");
}

// Qt menus take a single ampersand as the mark of a shortcut key and draw a doubled one as itself,
// so each ampersand in either part is doubled: "&&" becomes four. The dash appears only when there
// is a faction.
TEST(HeaderTexts, ClaimEntriesShowAnAmpersandAsItself) {
    EXPECT_EQ(claim_entry_text("Horde", "Stormrage").toStdString(), "Horde - Stormrage");
    EXPECT_EQ(claim_entry_text("", "Stormrage").toStdString(), "Stormrage");
    EXPECT_EQ(claim_entry_text("Horde", "Salt & Pepper").toStdString(), "Horde - Salt && Pepper");
    EXPECT_EQ(claim_entry_text("A&B", "&&").toStdString(), "A&&B - &&&&");
}

}  // namespace
}  // namespace hubui::auc
