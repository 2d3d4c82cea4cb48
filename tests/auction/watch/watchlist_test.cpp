/*
 * Checks the rules for a watchlist entry, then saves and reads lists through a HubStore on a real
 * temporary folder. Saving and reading treat bad data differently: a save is refused whole and
 * leaves the file's bytes alone, while a read drops the bad entries and keeps the others. Several
 * tests therefore take the file's text first and compare it after a refusal. The last test runs
 * two processes against one store to show that the edit guard must cover reading, changing and
 * writing together.
 */
#include "auction/watch/watchlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/store/store_edit_guard.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// The defaults make a valid entry, so a test that changes one argument breaks one rule at most.
WatchItem item(std::int64_t id, std::string house = "4372-horde", std::int64_t buy = 40, std::int64_t sell = 0) {
    WatchItem w;
    w.itemId = id;
    w.houseId = std::move(house);
    w.targetBuyCopper = buy;
    w.targetSellCopper = sell;
    return w;
}

std::vector<WatchItem> items(int n) {
    // Ids run from 1 to n with a buy target of i and a sell target of 2i, so no two entries are
    // equal.
    std::vector<WatchItem> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(item(i, "1-alliance", i, i * 2));
    return out;
}

class Watchlist : public ::testing::Test {
protected:
    std::string file() const { return temp.at("data/auction-watchlist.lua"); }
    // Goes round write_watchlist, so a test can put entries in the file that a save would refuse.
    void write_store(const std::string& body) const {
        temp.write("data/auction-watchlist.lua", "CorvaneHubData = " + body + "\n");
    }

    // Members are destroyed in reverse order. The store holds a plain pointer to the file system
    // and works inside the folder, so both must be declared ahead of it.
    test::TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.at("data")};
};

// Every way an entry breaks the rules; each is dropped on reading and refuses a whole save.
std::vector<std::pair<WatchItem, const char*>> invalid_items() {
    std::vector<std::pair<WatchItem, const char*>> out;
    out.emplace_back(item(0), "item 0");
    out.emplace_back(item(10'000'001), "item past 10,000,000");
    out.emplace_back(item(-1), "negative item");
    out.emplace_back(item(5, "commodities"), "commodities");
    out.emplace_back(item(5, ""), "no house");
    // Eight digits are the most a house id may have; Validity accepts "99999999-all".
    out.emplace_back(item(5, "123456789-horde"), "nine digits");
    out.emplace_back(item(5, "12-Horde"), "capital faction");
    out.emplace_back(item(5, "12-horde ", 1), "blank after");
    out.emplace_back(item(5, "4372-horde", -1), "negative buy target");
    out.emplace_back(item(5, "4372-horde", 0, -1), "negative sell target");
    out.emplace_back(item(5, "4372-horde", 10'000'000'000'001), "buy target past 10^13");
    out.emplace_back(item(5, "4372-horde", 0, 10'000'000'000'001), "sell target past 10^13");
    // One entry is reused for the note cases. Each assignment replaces the note before, and the
    // list holds copies, so each case has just one fault.
    WatchItem w = item(5);
    w.note = std::string(201, 'n');
    out.emplace_back(w, "201-byte note");
    w.note = "a\tb";
    out.emplace_back(w, "tab in note");
    w.note = std::string("a\x7f");
    out.emplace_back(w, "DEL in note");
    w.note = std::string("a\nb");
    out.emplace_back(w, "line break in note");
    return out;
}

TEST(WatchItems, Validity) {
    for (const auto& [w, why] : invalid_items())
        EXPECT_FALSE(is_valid_watch_item(w)) << why;
    // Every figure here sits on its upper limit, one step below the matching case in
    // invalid_items: id 10,000,000, both targets 10^13 and, on the next line, a note of 200 bytes.
    WatchItem ok = item(10'000'000, "99999999-all", 10'000'000'000'000, 10'000'000'000'000);
    ok.note = std::string(200, 'x');
    EXPECT_TRUE(is_valid_watch_item(ok));
    // The two letters with dots are bytes from 0x80 up. A control-character test on signed char
    // would see them as negative and refuse them, while 0x7f must still be refused.
    ok.note = "Kupferbarren \xc3\xa4\xc3\xb6";
    EXPECT_TRUE(is_valid_watch_item(ok)) << "UTF-8 text is allowed";
    EXPECT_TRUE(is_valid_watch_item(item(1, "1-neutral", 0, 0)));
    EXPECT_EQ(watch_count(items(7)), 7u);
    EXPECT_TRUE(value_from_bool(true).is_bool());
    EXPECT_FALSE(value_from_bool(false).as_bool());
}

TEST_F(Watchlist, AbsentStoreReadsEmpty) {
    // A store that was never written is a normal first run, so ok stays true; only a file that
    // cannot be read turns it false.
    const WatchlistRead read = read_watchlist(store);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.message.empty());
    EXPECT_TRUE(read.items.empty());
}

TEST_F(Watchlist, SavesAndReadsBackInOrder) {
    // The larger id comes first, so a store that sorted by id would fail here. The quotes in the
    // note check that text is escaped on writing and restored on reading.
    std::vector<WatchItem> list = {item(2840, "4372-horde", 40, 0), item(2589, "12-alliance", 0, 900)};
    list[1].note = "sell \"high\"";
    list[1].enabled = false;
    const StoreOutcome saved = write_watchlist(store, list);
    ASSERT_EQ(saved.code, 0) << saved.message;
    const WatchlistRead read = read_watchlist(store);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.items, list);
    const std::string text = test::TempFolder::read(file());
    const std::size_t at = text.find("itemId");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(text.find("format"), text.find("items"));
    for (const char* key : {"houseId", "targetBuyCopper", "targetSellCopper", "note", "enabled"})
        EXPECT_GT(text.find(key, at), at) << key << " after itemId";
}

TEST_F(Watchlist, FiveHundredItemsAndNoMore) {
    ASSERT_EQ(write_watchlist(store, items(500)).code, 0);
    EXPECT_EQ(read_watchlist(store).items.size(), 500u);
    const std::string before = test::TempFolder::read(file());
    // One item over the limit refuses the whole list; it is not cut to 500 as a read would do.
    const StoreOutcome refused = write_watchlist(store, items(501));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.message, "the watchlist holds at most 500 items");
    EXPECT_EQ(test::TempFolder::read(file()), before) << "nothing written";
}

TEST_F(Watchlist, AStoreOf600ReadsAsItsFirst500) {
    std::string body = "{ format = 1, items = {";
    // Only the id and the house are given, so the other fields must fall back to their defaults.
    // The comma after the last entry is legal Lua.
    for (int i = 1; i <= 600; ++i)
        body += " { itemId = " + std::to_string(i) + ", houseId = \"1-horde\" },";
    write_store(body + " } }");
    const WatchlistRead read = read_watchlist(store);
    ASSERT_EQ(read.items.size(), 500u);
    EXPECT_EQ(read.items.front().itemId, 1);
    EXPECT_EQ(read.items.back().itemId, 500);
    EXPECT_TRUE(read.items.back().enabled) << "enabled when the store says nothing";
}

TEST_F(Watchlist, EveryInvalidEntryRefusesTheSaveAndIsDroppedOnReading) {
    // A good save first gives the file some content to compare, so a refusal that emptied or
    // rewrote it would be noticed.
    ASSERT_EQ(write_watchlist(store, {item(7)}).code, 0);
    const std::string before = test::TempFolder::read(file());
    for (const auto& [bad, why] : invalid_items()) {
        // The bad entry stands between two good ones, so checking only the first or the last would
        // miss it.
        const StoreOutcome refused = write_watchlist(store, {item(1), bad, item(2)});
        EXPECT_EQ(refused.code, 2) << why;
        EXPECT_EQ(refused.message, "a watchlist entry is not valid") << why;
        EXPECT_EQ(test::TempFolder::read(file()), before) << why;
    }
    // The same entries, written by hand, drop out one by one.
    write_store(
        "{ format = 1, items = { { itemId = 0, houseId = \"1-horde\" }, { itemId = 10000001, houseId = \"1-horde\" }, "
        "{ itemId = 5, houseId = \"commodities\" }, { itemId = 5, houseId = \"1-horde\", note = \"a\\tb\" }, "
        "{ itemId = 5, houseId = \"1-horde\", note = \"" +
        std::string(201, 'n') +
        "\" }, \"text\", 7, { itemId = 2.5, houseId = \"1-horde\" }, { itemId = 6, houseId = 12 }, "
        "{ itemId = 9, houseId = \"1-horde\", targetBuyCopper = -5, targetSellCopper = 1e300, enabled = \"no\" }, "
        "{ itemId = 10, houseId = \"1-horde\", targetBuyCopper = 1.5, enabled = false } } }");
    // Only 9 and 10 survive. An id or house of the wrong type, an id of 2.5 or a bad note costs
    // the whole entry, but a bad target or flag is replaced: -5 and 1e300 become 0, and the text
    // "no" leaves the entry enabled.
    const WatchlistRead read = read_watchlist(store);
    EXPECT_TRUE(read.ok);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0], item(9, "1-horde", 0, 0)) << "bad numbers read as 0, a bad flag as enabled";
    EXPECT_EQ(read.items[1].itemId, 10);
    EXPECT_FALSE(read.items[1].enabled);
}

TEST_F(Watchlist, UnreadableStoreIsReportedAndNeverOverwritten) {
    const std::string junk = "CorvaneHubData = { this is not lua";
    temp.write("data/auction-watchlist.lua", junk);
    const WatchlistRead read = read_watchlist(store);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, "Corvane Hub's watchlist could not be read; it was left as it is.");
    EXPECT_TRUE(read.items.empty());
    // The new list is valid, so the refusal is about the file already there. Its code is 3, where
    // a list that breaks the rules gives 2.
    const StoreOutcome refused = write_watchlist(store, {item(1)});
    EXPECT_EQ(refused.code, 3);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_EQ(test::TempFolder::read(file()), junk);
}

TEST_F(Watchlist, AnEmptyListIsSaved) {
    ASSERT_EQ(write_watchlist(store, items(3)).code, 0);
    // Removing the last item must reach the disk, or the three items saved before would come back
    // on the next read.
    ASSERT_EQ(write_watchlist(store, {}).code, 0);
    EXPECT_TRUE(read_watchlist(store).items.empty());
}

// The window and the background instance each adding items at once: an edit of the list is one
// load-change-save under the store's guard, so neither instance drops the other's items.
TEST_F(Watchlist, ItemsAddedFromTwoProcessesAtOnceAreAllKept) {
    // The background instance makes the data folder when it starts.
    temp.make_dir("data");
    // Two processes add 2 * 80 = 160 items, well under the limit of 500, so no save is refused for
    // size.
    constexpr int per_process = 80;
    const int done = test::run_in_child_processes(2, [&](int index) {
        for (int i = 0; i < per_process; ++i) {
            // The guard lives until the end of this turn of the loop, after the write. Taken only
            // after the read, both processes could load the same 10 items and each write 11, and
            // one addition would be lost.
            const StoreEditGuard guard(store, watchlist_store);
            WatchlistRead read = read_watchlist(store);
            if (!read.ok) return false;
            // Ids do not overlap: process 0 adds 1 to 80 and process 1 adds 81 to 160.
            read.items.push_back(item(1 + index * per_process + i));
            if (write_watchlist(store, read.items).code != 0) return false;
        }
        return true;
    });
    EXPECT_EQ(done, 2);
    const WatchlistRead read = read_watchlist(store);
    ASSERT_TRUE(read.ok);
    // A set counts an id once, so a duplicate cannot make up for a lost item.
    std::set<std::int64_t> ids;
    for (const WatchItem& w : read.items)
        ids.insert(w.itemId);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(2 * per_process));
}

}  // namespace
}  // namespace lw
