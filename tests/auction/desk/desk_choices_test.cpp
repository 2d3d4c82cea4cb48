/*
 * Checks how the desk's choices about region, auction house, viewed house and watchlist end up in
 * the stores of the data folder. A test seeds a store as Lua text or starts without one, makes
 * calls on world.desk, then reads the result back through the lw loaders or compares the raw file.
 * The return codes separate the outcomes: 0 for done, 2 for a refused argument, 3 for a store that
 * cannot be read. A claim takes one of two paths: with region and realm it becomes a house match
 * note, otherwise it goes into the price settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "auction/desk/auction_desk.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/price_config.h"
#include "tests/auction/desk/desk_world.h"

namespace hub::test {
namespace {

class DeskChoices : public ::testing::Test {
protected:
    // Gives the raw text, because a store that must stay untouched has to be compared as bytes and
    // may not even parse.
    std::string config_text() const { return lw::test::TempFolder::read(world.temp.at("data/price-config.lua")); }
    // The stored settings' table.
    lw::Value config_table() const {
        const lw::StoreRead read = world.desk.store.load(lw::price_config_store);
        // This has to be EXPECT: a fatal ASSERT compiles only in a function returning void, and
        // this one returns the table.
        EXPECT_EQ(read.code, 0);
        return read.table;
    }
    // Keeps the order of the entries, so comparing the result checks where a key stands as well as
    // whether it is there. The value must be a table, since as_table() is dereferenced without a
    // check.
    static std::vector<std::string> keys_of(const lw::Value& v) {
        std::vector<std::string> keys;
        for (const lw::Entry& e : v.as_table()->entries)
            keys.push_back(e.first.to_string());
        return keys;
    }

    DeskWorld world;
};

TEST_F(DeskChoices, RegionIsCheckedByteForByte) {
    // "US" would pass if case were folded and "eu " if blanks were trimmed, so these two pin the
    // exact comparison.
    for (const char* bad : {"US", "", "de", "eu ", "cn"}) {
        const DeskResult r = world.desk.set_price_region(bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.message, "not a region Corvane Hub knows") << bad;
    }
    EXPECT_EQ(world.desk.store.load(lw::price_config_store).code, lw::store_missing) << "nothing written";
}

TEST_F(DeskChoices, RegionRewritesTheSettingsAndForgetsTheHouse) {
    world.write_store(
        "price-config",
        "{ enabled = true, region = \"us\", house_id = \"12-horde\", endpoint = \"https://x\", ruleset = 4 }");
    ASSERT_EQ(world.desk.set_price_region("eu"), DeskResult{});
    const lw::Value t = config_table();
    // region stood second in the seed but is expected last, and house_id is gone: the old pair is
    // dropped and the new region appended, while unrelated keys keep their order.
    EXPECT_EQ(keys_of(t), (std::vector<std::string>{"enabled", "endpoint", "ruleset", "region"}));
    EXPECT_EQ(lw::string_field(t, "region"), "eu");
}

TEST_F(DeskChoices, RegionMakesTheSettings) {
    ASSERT_EQ(world.desk.set_price_region("tw").code, 0);
    EXPECT_EQ(keys_of(config_table()), std::vector<std::string>{"region"});
}

TEST_F(DeskChoices, AnUnreadableSettingsStoreIsLeftAlone) {
    const std::string junk = "CorvaneHubData = { broken";
    world.temp.write("data/price-config.lua", junk);
    const DeskResult r = world.desk.set_price_region("eu");
    EXPECT_EQ(r.code, 3);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(config_text(), junk);
    // With region and realm empty the claim is meant for the settings too, so it meets the same
    // broken file and must also leave it alone.
    const DeskResult claim = world.desk.choose_auction_house("12-horde", "", "", 0);
    EXPECT_EQ(claim.code, 3);
    EXPECT_EQ(config_text(), junk);
}

TEST_F(DeskChoices, AClaimWithoutARealmGoesIntoTheSettings) {
    struct Case {
        const char* stored;
        int ruleset;
    };
    // The stored values are Lua source text. 0 to 999999 survive as whole numbers, while 1.5,
    // 1000000, -3 and the string "5" read back as 0.
    const Case cases[] = {{"5", 5}, {"999999", 999999}, {"0", 0}, {"1.5", 0}, {"1000000", 0}, {"-3", 0}, {"\"5\"", 0}};
    for (const Case& c : cases) {
        world.write_store("price-config", std::string("{ region = \"eu\", ruleset = ") + c.stored + " }");
        ASSERT_EQ(world.desk.choose_auction_house("12-horde", "eu", "", 0).code, 0) << c.stored;
        const lw::PriceConfigRead s = lw::read_price_settings(world.desk.store);
        EXPECT_EQ(s.house_id, "12-horde") << c.stored;
        EXPECT_EQ(s.ruleset, c.ruleset) << c.stored;
        EXPECT_EQ(s.region, "eu") << c.stored;
    }
    // Removes the settings so that the next claim has to create them. It names a realm but no
    // region, which is not enough for a note, so the house goes into the settings and the notes
    // stay empty.
    std::remove(world.temp.at("data/price-config.lua").c_str());
    ASSERT_EQ(world.desk.choose_auction_house("3-alliance", "", "Stormrage", 5).code, 0) << "no snapshot yet";
    EXPECT_EQ(lw::read_price_settings(world.desk.store).house_id, "3-alliance");
    EXPECT_EQ(lw::load_house_match_notes(world.desk.store).matches.size(), 0u);
}

TEST_F(DeskChoices, AClaimRefusesWhatIsNoHouse) {
    for (const char* bad : {"commodities", "horde", "", "1-Horde"}) {
        const DeskResult r = world.desk.choose_auction_house(bad, "", "", 0);
        // The empty string is the one accepted value here: it clears the stored house. The
        // continue skips the realm form below, which expects a refusal.
        if (*bad == '\0') {
            EXPECT_EQ(r.code, 0) << "an empty house clears the settings' house";
            continue;
        }
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.message, "not an auction house Corvane Hub knows") << bad;
        // The same bad house with a good region and realm is refused by the note path, whose
        // sentence names all three arguments.
        const DeskResult realm = world.desk.choose_auction_house(bad, "eu", "Stormrage", 0);
        EXPECT_EQ(realm.code, 2) << bad;
        EXPECT_EQ(realm.message, "not a region, realm or auction house Corvane Hub knows") << bad;
    }
}

TEST_F(DeskChoices, AClaimForARealmIsStampedWithTheTime) {
    ASSERT_EQ(world.desk.choose_auction_house("12-horde", "eu", "Stormrage", 1'600'000'000).code, 0);
    lw::HouseMatchNotes notes = lw::load_house_match_notes(world.desk.store);
    ASSERT_EQ(notes.matches.size(), 1u);
    EXPECT_EQ(notes.matches[0].at, 1'600'000'000);
    EXPECT_TRUE(notes.matches[0].manual);
    EXPECT_EQ(notes.viewing, "eu|stormrage|Horde");
    // Taken before the claims, so a stamp from the system clock cannot be earlier. The floor below
    // allows for a stamp cut to whole seconds.
    const double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Zero, a negative time and NaN are no usable times, and the current time is expected in their
    // place.
    for (const double t : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        ASSERT_EQ(world.desk.choose_auction_house("13-horde", "eu", "Stormrage", t).code, 0);
        notes = lw::load_house_match_notes(world.desk.store);
        // Still one note: 13-horde has the same region, realm and faction as 12-horde, so it
        // replaces that note.
        ASSERT_EQ(notes.matches.size(), 1u);
        EXPECT_EQ(notes.matches[0].house, "13-horde");
        EXPECT_GE(notes.matches[0].at, std::floor(before)) << t;
    }
}

TEST_F(DeskChoices, ViewingAndForgetting) {
    for (const char* bad : {"commodities", "x", ""}) {
        const DeskResult r = world.desk.choose_viewing_house(bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.message, "not an auction house Corvane Hub knows");
    }
    ASSERT_EQ(world.desk.choose_viewing_house("7-alliance").code, 0);
    EXPECT_EQ(lw::load_house_match_notes(world.desk.store).viewing, "other:7-alliance");
    ASSERT_EQ(world.desk.choose_auction_house("12-horde", "eu", "Stormrage", 100).code, 0);
    ASSERT_EQ(world.desk.set_viewing_house_note("eu|stormrage|Horde").code, 0);
    EXPECT_EQ(lw::load_house_match_notes(world.desk.store).viewing, "eu|stormrage|Horde");
    // The note being forgotten is also the one being viewed, so viewing has to be emptied with it;
    // otherwise it would point at a note that no longer exists.
    ASSERT_EQ(world.desk.forget_house_match("eu|stormrage|Horde").code, 0);
    const lw::HouseMatchNotes notes = lw::load_house_match_notes(world.desk.store);
    EXPECT_TRUE(notes.matches.empty());
    EXPECT_EQ(notes.viewing, "");
}

TEST_F(DeskChoices, UnreadableNotesGiveTheStoreCode) {
    const std::string junk = "CorvaneHubData = { broken";
    world.temp.write("data/house-match.lua", junk);
    EXPECT_EQ(world.desk.choose_viewing_house("7-alliance").code, 3);
    EXPECT_EQ(world.desk.set_viewing_house_note("eu|stormrage|Horde").code, 3);
    EXPECT_EQ(world.desk.forget_house_match("eu|stormrage|Horde").code, 3);
    // Given a region and realm, the claim writes to the notes rather than the settings, so it
    // fails on this file like the three calls before it.
    EXPECT_EQ(world.desk.choose_auction_house("12-horde", "eu", "Stormrage", 100).code, 3);
    EXPECT_EQ(lw::test::TempFolder::read(world.temp.at("data/house-match.lua")), junk);
}

TEST_F(DeskChoices, WatchlistSaveRefusals) {
    lw::WatchItem w;
    w.itemId = 2840;
    w.houseId = "commodities";
    const DeskResult r = world.desk.save_watchlist({w});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.message, "a watchlist entry is not valid");
    // Only the house differs from the refused entry, which shows that "commodities" was the reason
    // for the refusal.
    w.houseId = "12-horde";
    EXPECT_EQ(world.desk.save_watchlist({w}), DeskResult{});
}

}  // namespace
}  // namespace hub::test
