/*
 * Checks when the desk answers an item's history from its cache and when it asks the price server
 * again. The fixture serves one history for one item, ask() varies the clock, the summary time and
 * the presence of a fetcher, and asked() counts the questions sent. A kept copy serves for an hour
 * unless the summary is newer than it.
 */
#include <gtest/gtest.h>

#include <string>

#include "auction/desk/auction_desk.h"
#include "tests/auction/desk/desk_world.h"

namespace hub::test {
namespace {

class ItemHistoryJob : public ::testing::Test {
protected:
    void SetUp() override { serve(now - hour); }
    void serve(double updated) {
        // Two hourly rows, an hour apart, ending at the document's own time; the tests count these
        // two.
        world.fetcher.answer(DeskWorld::history_url("1-horde", 2840), 200,
                             history_doc("1-horde", 2840, updated, {updated - hour, updated}));
    }
    ItemHistory ask(double at, double summary_time, bool with_fetcher = true) {
        // A null fetcher stands for a caller that may read the cache but not use the network.
        return world.desk.item_history("eu", "1-horde", 2840, with_fetcher ? &world.fetcher : nullptr, at,
                                       summary_time);
    }
    int asked() const { return world.calls_to(DeskWorld::history_url("1-horde", 2840)); }

    DeskWorld world;
};

TEST_F(ItemHistoryJob, AsksOnceThenUsesTheCacheForAnHour) {
    ItemHistory h = ask(now, 0);
    EXPECT_EQ(h.item_id, 2840);
    EXPECT_EQ(h.house_id, "1-horde");
    ASSERT_TRUE(h.history);
    EXPECT_EQ(h.history->hourly.size(), 2u);
    EXPECT_EQ(h.message, "");
    EXPECT_EQ(asked(), 1);
    h = ask(now + 3599, 0);
    EXPECT_TRUE(h.history);
    EXPECT_EQ(asked(), 1) << "summary time 0 never forces a question";
    ask(now + 3600, 0);
    EXPECT_EQ(asked(), 2) << "an hour old";
}

TEST_F(ItemHistoryJob, ANewerSummaryAsksAgain) {
    ask(now, 0);
    struct Case {
        double summary_time;
        int asked;
    };
    // The kept history was made at now - hour.
    const Case cases[] = {{now - hour, 1}, {now - hour - 1, 1}, {now - hour + 1, 2}};
    for (const Case& c : cases) {
        world.fetcher.clear_calls();
        ask(now + 10, c.summary_time);
        // The table counts the first question too, but clear_calls has removed it, hence the minus
        // one. Equal or older summary times ask nothing; one second newer asks once.
        EXPECT_EQ(asked(), c.asked - 1) << c.summary_time - now;
    }
}

TEST_F(ItemHistoryJob, WithoutAFetcherOnlyTheCache) {
    ItemHistory h = ask(now, now, false);
    EXPECT_FALSE(h.history);
    EXPECT_EQ(h.message, "No price history for this item yet.");
    EXPECT_EQ(asked(), 0);
    ask(now, 0);
    // The copy is five hours old and the summary is newer, so both rules call for a question, but
    // without a fetcher the old copy is what can be shown.
    h = ask(now + 5 * hour, now + 4 * hour, false);
    EXPECT_TRUE(h.history) << "an old copy is still shown";
    EXPECT_EQ(asked(), 1);
}

TEST_F(ItemHistoryJob, ProblemsComeAsTheClientsSentence) {
    // Without a registered answer the fake server stays silent, and nothing has been cached
    // before.
    world.fetcher.forget(DeskWorld::history_url("1-horde", 2840));
    ItemHistory h = ask(now, 0);
    EXPECT_FALSE(h.history);
    EXPECT_EQ(h.message, "The price server did not answer.");
    world.write_store("price-config", "{ enabled = false }");
    h = ask(now, 0);
    EXPECT_EQ(h.message, "Downloading prices is switched off in Corvane Hub's price settings.");
    h = world.desk.item_history("eu", "commodities-x", 2840, &world.fetcher, now, 0);
    EXPECT_FALSE(h.history);
    EXPECT_FALSE(h.message.empty());
    // Item 0 is no valid item; the result still carries the id that was asked for.
    h = world.desk.item_history("eu", "1-horde", 0, &world.fetcher, now, 0);
    EXPECT_FALSE(h.history);
    EXPECT_EQ(h.item_id, 0);
}

}  // namespace
}  // namespace hub::test
