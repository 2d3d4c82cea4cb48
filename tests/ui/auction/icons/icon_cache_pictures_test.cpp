// The pictures: from memory, from disk, downloaded, and the limits on how much happens per turn.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/auction/icons/icon_cache_fixture.h"

namespace hubui::auc {
namespace {

using test::icon_url;
using test::one_turn;
using test::png_bytes;
using test::price_origin;
using test::reply_of;
using test::settle;

// Follows a picture from the first ask to the pixmap. `icon_pixmap` answers at once from memory,
// or returns null and queues the name; later turns of the event loop look on disk and then, if
// need be, download. The tests therefore ask, call `settle`, and ask again. Most start from
// `cache_with_list`, whose list was asked for just now, so the fake fetcher's count holds picture
// requests alone until the clock or the region is changed. File times are set relative to the
// fixture's clock, and `changes_` counts the notices.
class IconCachePictures : public test::IconCacheFixture {};

constexpr qint64 day = 86400;

// Item i gets the address ending in `icon_i.png`, counted from 1, so a test can go from an item
// number to its file name and request.
std::vector<test::Pair> numbered_pairs(int count) {
    std::vector<test::Pair> pairs;
    for (int i = 1; i <= count; ++i)
        pairs.push_back({i, icon_url(QStringLiteral("icon_%1.png").arg(i))});
    return pairs;
}

TEST_F(IconCachePictures, APictureOnDiskIsTakenFromThereAndNotDownloaded) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}, {2, icon_url("INV_B.png")}});
    write_file("inv_a.png", png_bytes());
    // The file name is the address's last part in lower case.
    write_file("inv_b.png", png_bytes());
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    EXPECT_TRUE(cache->icon_pixmap(2).isNull());
    // Item 3 is not in the list, so it has no address: it stays null and adds no request.
    EXPECT_TRUE(cache->icon_pixmap(3).isNull());
    ASSERT_TRUE(settle(*cache));
    // Both arrived in one turn: one notice.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(cache->icon_pixmap(1).size(), QSize(8, 8));
    EXPECT_FALSE(cache->icon_pixmap(2).isNull());
    EXPECT_EQ(fetcher_.count(), 0u);
}

TEST_F(IconCachePictures, AMissingPictureIsDownloadedWrittenAndAnnounced) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}});
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(fetcher_.requests()[0].url, QUrl(icon_url("inv_a.png")));
    // 262144 is 256 * 1024, the byte limit for one picture. Pictures are asked for without a tag.
    EXPECT_EQ(fetcher_.requests()[0].max_bytes, 262144);
    EXPECT_TRUE(fetcher_.requests()[0].previous_etag.isEmpty());
    // Asking again while it downloads asks nothing more.
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 1u);
    // A picture that is missing on disk is not announced; the notice comes only once there is
    // something to show.
    EXPECT_EQ(changes_, 0);

    const QByteArray picture = png_bytes(16, 16);
    fetcher_.answer(0, reply_of(200, picture));
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(cache->icon_pixmap(1).size(), QSize(16, 16));
    // The file holds the bytes as they were answered, not a picture encoded again.
    EXPECT_EQ(read("inv_a.png"), picture.toStdString());
}

TEST_F(IconCachePictures, FailedDownloadsWaitAQuarterHourAnHourThenSixHours) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}});
    // Four ways to fail: an error status, no answer, bytes that are no picture, and a real PNG
    // that is too large at 600 pixels wide. All of them count towards the same growing wait.
    const IconReply failures[] = {reply_of(404), reply_of(0), reply_of(200, "not a picture"),
                                  reply_of(200, test::picture_bytes(600, 2, Qt::red, "PNG"))};
    // The waits after the first, second, third and fourth failure in seconds: 15 minutes, one
    // hour, then six hours, where it stops growing.
    const qint64 waits[] = {900, 3600, 21600, 21600};
    // Each pass asks, fails, and asks once more a second before the wait ends, which must send
    // nothing. The last second is added at the end, so the ask that opens the next pass is the one
    // that goes out. `set_region` is not called here, so the ageing list adds no request of its
    // own.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        cache->icon_pixmap(1);
        ASSERT_TRUE(settle(*cache));
        ASSERT_EQ(fetcher_.count(), static_cast<std::size_t>(i + 1));
        fetcher_.answer_last(failures[i]);
        ASSERT_TRUE(settle(*cache));
        clock_.now += waits[i] - 1;
        EXPECT_TRUE(cache->icon_pixmap(1).isNull());
        ASSERT_TRUE(settle(*cache));
        EXPECT_EQ(fetcher_.count(), static_cast<std::size_t>(i + 1));
        clock_.now += 1;
    }
    EXPECT_FALSE(exists("inv_a.png"));

    // A success clears the count: after the next failure the wait is a quarter hour again.
    cache->icon_pixmap(1);
    ASSERT_TRUE(settle(*cache));
    fetcher_.answer_last(reply_of(200, png_bytes()));
    ASSERT_TRUE(settle(*cache));
    ASSERT_FALSE(cache->icon_pixmap(1).isNull());
    std::filesystem::remove(path_of("inv_a.png"));
    clock_.now += 31 * day;  // the picture in memory is stale now, and its file is gone
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    ASSERT_TRUE(settle(*cache));
    // Four failures, one success and this request make six. The list is old by now as well, but no
    // `set_region` has judged it again, so it still gives the address.
    ASSERT_EQ(fetcher_.count(), 6u);
    fetcher_.answer_last(reply_of(500));
    ASSERT_TRUE(settle(*cache));
    // 900 seconds are enough here only because the success cleared the count; as a fifth failure
    // in a row this one would have to wait 21600.
    clock_.now += 900;
    cache->icon_pixmap(1);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 7u);
}

TEST_F(IconCachePictures, SixteenNamesAreLookedAtPerTurn) {
    auto cache = cache_with_list(numbered_pairs(17));
    for (int i = 1; i <= 17; ++i)
        write_file(QStringLiteral("icon_%1.png").arg(i).toStdString(), png_bytes());
    for (int i = 1; i <= 17; ++i)
        ASSERT_TRUE(cache->icon_pixmap(i).isNull());
    // A single turn is needed to see the limit: names 1 to 16 are served and the 17th stays in the
    // queue. `settle` would run on until both batches were done.
    one_turn();
    for (int i = 1; i <= 16; ++i)
        EXPECT_FALSE(cache->icon_pixmap(i).isNull()) << i;
    EXPECT_TRUE(cache->icon_pixmap(17).isNull());
    one_turn();
    EXPECT_FALSE(cache->icon_pixmap(17).isNull());
}

TEST_F(IconCachePictures, FourDownloadsRunAtOnce) {
    auto cache = cache_with_list(numbered_pairs(5));
    for (int i = 1; i <= 5; ++i)
        cache->icon_pixmap(i);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 4u);
    // A failed answer frees its place just as a good one does, so the fifth picture is asked for
    // now.
    fetcher_.answer(2, reply_of(404));
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 5u);
    EXPECT_EQ(fetcher_.requests()[4].url, QUrl(icon_url("icon_5.png")));
}

TEST_F(IconCachePictures, WithDownloadsOffDiskPicturesServeAndTheRestWaitsUntilTheyAreOn) {
    write_list_file("us", fresh_body("us", {{1, icon_url("inv_a.png")}, {2, icon_url("inv_b.png")}}), clock_.now);
    write_file("inv_a.png", png_bytes());
    auto cache = make_cache();
    cache->set_region(price_origin(), "us", false);
    ASSERT_TRUE(settle(*cache));
    cache->icon_pixmap(1);
    // `inv_b.png` is not on disk, so this name ends up waiting for a download that is switched
    // off.
    cache->icon_pixmap(2);
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(cache->icon_pixmap(1).isNull());
    EXPECT_TRUE(cache->icon_pixmap(2).isNull());
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 0u);

    // On again: the name that waited only for that is tried at once.
    cache->set_region(price_origin(), "us", true);
    cache->icon_pixmap(2);
    ASSERT_TRUE(settle(*cache));
    // The clock has not moved since the name was put off, so it was not treated as a failed
    // download, which would wait 900 seconds.
    ASSERT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(fetcher_.requests()[0].url, QUrl(icon_url("inv_b.png")));
}

TEST_F(IconCachePictures, SwitchingDownloadsOffEmptiesTheQueueButLetsRunningOnesFinish) {
    auto cache = cache_with_list(numbered_pairs(6));
    for (int i = 1; i <= 6; ++i)
        cache->icon_pixmap(i);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 4u);
    // Items 1 to 4 are downloading and 5 and 6 are queued. Switching off clears those two, so the
    // place freed by the first answer is not filled and the count stays at 4.
    cache->set_region(price_origin(), "us", false);
    fetcher_.answer(0, reply_of(200, png_bytes()));
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(cache->icon_pixmap(1).isNull());
    EXPECT_EQ(fetcher_.count(), 4u);
    cache->set_region(price_origin(), "us", true);
    // Item 5 has to be asked for again, as its place in the queue is gone. Items 2 to 4 are still
    // running, so it takes the fourth place.
    cache->icon_pixmap(5);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 5u);
}

TEST_F(IconCachePictures, AFullPictureMapIsEmptiedAndRefilledFromDisk) {
    // The map holds 3000 pictures, so 3001 is the smallest number that overflows it. At sixteen a
    // turn, 187 turns serve 2992 names and the 188th brings the last nine, with item 3001 at the
    // very end.
    constexpr int count = 3001;
    auto cache = cache_with_list(numbered_pairs(count));
    const QByteArray picture = png_bytes(1, 1);
    for (int i = 1; i <= count; ++i)
        write_file(QStringLiteral("icon_%1.png").arg(i).toStdString(), picture);
    for (int i = 1; i <= count; ++i)
        cache->icon_pixmap(i);
    // Sixteen a turn, in the order asked: the last one empties the full map.
    ASSERT_TRUE(test::pump_until([&] { return !cache->icon_pixmap(count).isNull(); }));
    // Only the picture that overflowed the map is left in it. These two calls also queue items 1
    // and 3000 again, in that order, so item 1 is back by the time item 3000 is.
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    EXPECT_TRUE(cache->icon_pixmap(3000).isNull());
    ASSERT_TRUE(test::pump_until([&] { return !cache->icon_pixmap(3000).isNull(); }));
    EXPECT_FALSE(cache->icon_pixmap(1).isNull());
    EXPECT_EQ(fetcher_.count(), 0u);
}

TEST_F(IconCachePictures, FilesThatCannotServeAreRemovedAndDownloadedAgain) {
    // One byte over the 256 KiB limit of 262144.
    const QByteArray big(262145, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        // Seconds before the clock's time at which the file was changed; a negative age puts it in
        // the future.
        qint64 age;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"not a picture", "not a picture", 0},
        {"a BMP", test::picture_bytes(4, 4, Qt::red, "BMP"), 0},
        {"too many bytes", big, 0},
        {"too many pixels", test::picture_bytes(513, 4, Qt::red, "PNG"), 0},
        {"changed 31 days ago", png_bytes(), 31 * day},
        {"changed 31 days ahead", png_bytes(), -31 * day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp_.at("icons"));
        temp_.make_dir("icons");
        test::FakeIconFetcher fetcher;
        write_list_file("us", fresh_body("us", {{1, icon_url("inv_a.png")}}), clock_.now);
        auto cache = make_cache(&fetcher);
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        // Written only after the cache has settled, so the sweep at the start cannot have removed
        // it. It is the look for the picture that finds the file unfit, removes it and downloads
        // instead.
        test::set_modified(write_file("inv_a.png", c.bytes), clock_.now - c.age);
        EXPECT_TRUE(cache->icon_pixmap(1).isNull());
        ASSERT_TRUE(settle(*cache));
        EXPECT_FALSE(exists("inv_a.png"));
        EXPECT_EQ(fetcher.count(), 1u);
    }
}

TEST_F(IconCachePictures, LinksAreRemovedNeverRead) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}});
    const std::string elsewhere = temp_.write("elsewhere/picture.png", png_bytes().toStdString());
    // The link points to a good picture, so a pixmap would show that it had been followed.
    // `exists` uses `lstat` and sees the link itself: the link goes, and the file behind it keeps
    // its bytes.
    temp_.link(elsewhere, "icons/inv_a.png");
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(exists("inv_a.png"));
    EXPECT_EQ(lw::test::TempFolder::read(elsewhere), png_bytes().toStdString());
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
    EXPECT_EQ(fetcher_.count(), 1u);
}

TEST_F(IconCachePictures, AnIconsFolderThatIsALinkIsNotUsed) {
    const std::string real = temp_.make_dir("real");
    temp_.write("real/inv_a.png", png_bytes().toStdString());
    const QByteArray list =
        "corvane-icons 1 " + QByteArray::number(clock_.now) + "\n" + fresh_body("us", {{1, icon_url("inv_a.png")}});
    temp_.write("real/list-us.json", list.toStdString());
    // Old enough for any sweep to remove, so its survival shows that the linked folder was not
    // swept.
    test::set_modified(temp_.write("real/old.png", "x"), clock_.now - 40 * day);
    temp_.link(real, "linked");
    // Built directly because `make_cache` uses the fixture's own folder. `icons_changed` is not
    // set here, so `changes_` says nothing in this test.
    auto cache = std::make_unique<IconCache>(q(temp_.at("linked")), &fetcher_, clock_.clock());
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    // Not read: the list is asked for; not swept: every file is still there.
    EXPECT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(lw::test::TempFolder::names_in(real), (std::vector<std::string>{"inv_a.png", "list-us.json", "old.png"}));
    fetcher_.answer(0, reply_of(200, fresh_body("us", {{1, icon_url("inv_a.png")}})));
    ASSERT_TRUE(settle(*cache));
    cache->icon_pixmap(1);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 2u);
    // The answer is 16 by 16 while the file behind the link is 8 by 8, so the size of the pixmap
    // tells which of the two was used.
    fetcher_.answer(1, reply_of(200, png_bytes(16, 16)));
    ASSERT_TRUE(settle(*cache));
    // Used from memory for this run, never written through the link.
    EXPECT_EQ(cache->icon_pixmap(1).size(), QSize(16, 16));
    EXPECT_EQ(lw::test::TempFolder::read(real + "/inv_a.png"), png_bytes().toStdString());
    EXPECT_EQ(lw::test::TempFolder::read(real + "/list-us.json"), list.toStdString());
}

TEST_F(IconCachePictures, TheSweepRemovesOldEmptyAndLinkedFilesOfItsOwnOnly) {
    const qint64 now = clock_.now;
    // Pictures and lists stay at 29 days and go at 31, in either direction. Files left from an
    // unfinished write get one day: exactly a day stays, a second more goes. `Old.PNG` stays
    // whatever its age, as the cache's own names are in lower case, and so do names with other
    // endings, even when empty.
    const struct {
        std::string name;
        qint64 age;
        bool empty;
        bool stays;
    } cases[] = {
        {"fresh.png", 29 * day, false, true},
        {"old.png", 31 * day, false, false},
        {"ahead.jpg", -31 * day, false, false},
        {"empty.png", 0, true, false},
        {"list-eu.json", 29 * day, false, true},
        {"list-kr.json", 31 * day, false, false},
        {"a.png.hub-new-4711-2", day, false, true},
        {"b.png.hub-new-4711-3", day + 1, false, false},
        {"list-eu.json.hub-new-1-9", -day - 1, false, false},
        {"notes.txt", 400 * day, false, true},
        {"Old.PNG", 400 * day, false, true},
        {"empty.txt", 0, true, true},
    };
    for (const auto& c : cases)
        test::set_modified(write_file(c.name, c.empty ? QByteArray() : QByteArray("x")), now - c.age);
    const std::string target = temp_.write("elsewhere/target.png", "keep");
    // A link under a picture's name is removed whether or not its target exists. `other-link` is
    // not a name the cache uses, so it stays.
    temp_.link(target, "icons/linked.png");
    temp_.link(temp_.at("elsewhere/missing"), "icons/dangling.png");
    temp_.link(target, "icons/other-link");

    // No region is set: making the cache is enough to start the sweep.
    auto cache = make_cache();
    ASSERT_TRUE(settle(*cache));
    std::vector<std::string> expected{"other-link"};
    for (const auto& c : cases) {
        if (c.stays) expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(lw::test::TempFolder::read(target), "keep");
}

TEST_F(IconCachePictures, TheDailySweepDropsTheRemovedPicturesFromMemory) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}});
    write_file("inv_a.png", png_bytes());
    cache->icon_pixmap(1);
    ASSERT_TRUE(settle(*cache));
    ASSERT_FALSE(cache->icon_pixmap(1).isNull());
    // Made empty behind the cache's back: the next day's sweep removes it.
    write_file("inv_a.png", QByteArray());
    // A full day after the first sweep the next `set_region` starts another. The picture in memory
    // is itself only a day old, so it is dropped because its file was removed and not for its age.
    clock_.now += day;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(exists("inv_a.png"));
    EXPECT_TRUE(cache->icon_pixmap(1).isNull());
}

TEST_F(IconCachePictures, ADownloadAnsweredAfterTheCacheWentIsDropped) {
    auto cache = cache_with_list({{1, icon_url("inv_a.png")}});
    cache->icon_pixmap(1);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    // The request is still held by the fixture's fetcher and is answered without a cache to
    // receive it. Neither a file nor a notice may come of it.
    cache.reset();
    fetcher_.answer(0, reply_of(200, png_bytes()));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(exists("inv_a.png"));
    EXPECT_EQ(changes_, 0);
}

TEST(CurrentIconCache, IsWhatWasSetLast) {
    EXPECT_EQ(current_icon_cache(), nullptr);
    lw::test::TempFolder temp;
    {
        IconCache cache(QString::fromStdString(temp.path()), nullptr);
        set_current_icon_cache(&cache);
        EXPECT_EQ(current_icon_cache(), &cache);
        // The current cache is a plain pointer shared by the whole process. It is cleared while
        // the cache still exists, so it never points to a destroyed one, and a later test again
        // starts from null.
        set_current_icon_cache(nullptr);
    }
    EXPECT_EQ(current_icon_cache(), nullptr);
}

}  // namespace
}  // namespace hubui::auc
