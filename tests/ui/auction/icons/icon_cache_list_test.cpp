// The icon list: read from disk, asked for when due, answers taken, confirmed or refused.

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/support/forwarding_file_system.h"
#include "tests/ui/auction/icons/icon_cache_fixture.h"

namespace hubui::auc {
namespace {

using test::icon_url;
using test::list_body;
using test::list_url;
using test::price_origin;
using test::reply_of;
using test::settle;

// Drives the icon list of an `IconCache` between its three places: the region's file on disk, the
// fetcher's answer and the copy in use. A test puts a list file in place or leaves it out, calls
// `set_region`, lets `settle` finish the work, then answers the recorded request and checks the
// file's bytes, the request count and `changes_`. Due times are judged against the fixture's
// clock, so the tests move the clock and then call `set_region` again to see whether a request
// follows. Two of the later tests swap in a file system that records threads and can hold a read
// back.
class IconCacheList : public test::IconCacheFixture {};

constexpr qint64 day = 86400;

TEST_F(IconCacheList, AsksForTheListTakesTheAnswerAndKeepsItWithItsTag) {
    auto cache = make_cache();
    cache->set_region(price_origin(), "eu", true);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(fetcher_.requests()[0].url, QUrl(list_url("eu")));
    // 8388608 is 8 * 1024 * 1024, so the request itself carries the 8 MiB limit for a list.
    EXPECT_EQ(fetcher_.requests()[0].max_bytes, 8388608);
    EXPECT_TRUE(fetcher_.requests()[0].previous_etag.isEmpty());
    EXPECT_EQ(changes_, 0);

    const QByteArray body = fresh_body("eu", {{25, icon_url("inv_a.jpg", "eu")}});
    fetcher_.answer(0, reply_of(200, body, "\"v1\""));
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(changes_, 1);
    // The header line holds the ask time and the tag, and the body follows byte for byte as it was
    // answered. The clock has not moved since the request, so `clock_.now` is the exact time to
    // expect.
    EXPECT_EQ(read("list-eu.json"), "corvane-icons 1 " + std::to_string(clock_.now) + " \"v1\"\n" + body.toStdString());

    // The list is in use: the item's picture is asked for.
    EXPECT_TRUE(cache->icon_pixmap(25).isNull());
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 2u);
    EXPECT_EQ(fetcher_.requests()[1].url, QUrl(icon_url("inv_a.jpg", "eu")));
}

TEST_F(IconCacheList, AnUnchangedListIsConfirmedAndAskedForAgainAfterAnHour) {
    const QByteArray body = fresh_body("eu", {{25, icon_url("inv_a.jpg", "eu")}});
    // Asked for exactly 3600 seconds ago, which already counts as due. The list from disk goes
    // into use first, and the request that follows carries the tag from the file's header.
    write_list_file("eu", body, clock_.now - 3600, "\"v1\"");
    auto cache = make_cache();
    cache->set_region(price_origin(), "eu", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(changes_, 1);
    ASSERT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(fetcher_.requests()[0].previous_etag, "\"v1\"");

    fetcher_.answer(0, reply_of(304, {}, "\"v1\""));
    ASSERT_TRUE(settle(*cache));
    // A 304 brings no body, so the cache writes the held body again under a header with the new
    // ask time. `changes_` stays at the 1 that reading the file gave, because the list in use is
    // still the same.
    EXPECT_EQ(read("list-eu.json"), "corvane-icons 1 " + std::to_string(clock_.now) + " \"v1\"\n" + body.toStdString());
    EXPECT_EQ(changes_, 1);

    // The hour now runs from the confirmation: 3599 seconds later nothing is due, and one second
    // more makes 3600 and a second request.
    clock_.now += 3599;
    cache->set_region(price_origin(), "eu", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 1u);
    clock_.now += 1;
    cache->set_region(price_origin(), "eu", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 2u);
}

TEST_F(IconCacheList, AFailedAnswerWaitsFifteenMinutesAndKeepsTheHeldList) {
    const QString region = "us";
    // The well-formed lists that must be refused point item 25 at `inv_b.jpg`, while the held one
    // points it at `inv_a.jpg`. If one of them were taken, the picture request further down would
    // show it.
    const QByteArray other_region = fresh_body("eu", {{25, icon_url("inv_b.jpg")}});
    const QByteArray stale = list_body(region, clock_.now - 31 * day, {{25, icon_url("inv_b.jpg")}});
    QByteArray too_big = fresh_body(region, {{25, icon_url("inv_b.jpg")}});
    // Padded with spaces to 8388609 bytes, one over 8 MiB. JSON allows white space after the
    // value, so the size is the only thing wrong with this answer.
    too_big.append(QByteArray(8388609 - too_big.size(), ' '));
    const struct {
        const char* what;
        IconReply reply;
    } cases[] = {
        {"server error", reply_of(500)},
        {"no answer", reply_of(0)},
        {"not found", reply_of(404)},
        {"not JSON", reply_of(200, "{\"format\":")},
        {"another region", reply_of(200, other_region)},
        {"made 31 days ago", reply_of(200, stale)},
        {"one byte too large", reply_of(200, too_big)},
    };
    const qint64 start = clock_.now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass moves the clock 900 seconds on, while the stale answer was built once from the
        // starting time. Going back to it keeps every case at the same ages.
        clock_.now = start;
        std::filesystem::remove_all(temp_.at("icons"));
        temp_.make_dir("icons");
        const QByteArray held = fresh_body(region, {{25, icon_url("inv_a.jpg")}});
        // Asked for two hours ago, so the list is due and one request goes out before the answer
        // under test arrives.
        write_list_file(region, held, clock_.now - 7200);
        // A fetcher for each case starts the count at zero. It is declared before the cache, which
        // holds a plain pointer to it, so it is destroyed after the cache.
        test::FakeIconFetcher fetcher;
        auto cache = make_cache(&fetcher);
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        ASSERT_EQ(fetcher.count(), 1u);
        fetcher.answer(0, c.reply);
        ASSERT_TRUE(settle(*cache));

        // The held list is still the one on disk and in use.
        EXPECT_EQ(read("list-us.json"),
                  "corvane-icons 1 " + std::to_string(clock_.now - 7200) + "\n" + held.toStdString());
        // Asking for the picture shows which list is in use. This request stays unanswered, so the
        // count rests at 2 until the list is asked for again as the third.
        EXPECT_TRUE(cache->icon_pixmap(25).isNull());
        ASSERT_TRUE(settle(*cache));
        ASSERT_EQ(fetcher.count(), 2u);
        EXPECT_EQ(fetcher.requests()[1].url, QUrl(icon_url("inv_a.jpg")));

        // After a failure 899 seconds are too few and 900 are enough. The file still carries the
        // ask time of two hours ago, so by the file alone the list would be due the whole time;
        // the wait has to come from the failure.
        clock_.now += 899;
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        EXPECT_EQ(fetcher.count(), 2u);
        clock_.now += 1;
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        ASSERT_EQ(fetcher.count(), 3u);
        EXPECT_EQ(fetcher.requests()[2].url, QUrl(list_url("us")));
    }
}

TEST_F(IconCacheList, NotModifiedWithoutAListHeldCountsAsAFailure) {
    auto cache = make_cache();
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    // No list file exists, so there is no body this 304 could confirm. Nothing is written, and the
    // same 900 second wait applies as after a failed answer.
    fetcher_.answer(0, reply_of(304, {}, "\"v1\""));
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(exists("list-us.json"));
    clock_.now += 899;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 1u);
    clock_.now += 1;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 2u);
}

TEST_F(IconCacheList, AListFileThatCannotBeTakenIsRemovedAndTheListAskedForAgain) {
    const QByteArray good = fresh_body("us", {{25, icon_url("inv_a.jpg")}});
    // 8389120 is 8388608 plus 512, the room for a list and its header line together. The filler is
    // spaces after good JSON, so the case is refused for its size and not for its content.
    const QByteArray body_too_big = good + QByteArray(8389120 - 20 - good.size() + 1, ' ');
    const struct {
        const char* what;
        // The cases spoil the header line first and then the body under a good header. A list
        // dated 31 days ahead is refused just like one 31 days old, so a wrong date cannot keep a
        // list alive for long.
        QByteArray file;
    } cases[] = {
        {"another first field", "corvane-icon 1 " + QByteArray::number(clock_.now) + "\n" + good},
        {"another version", "corvane-icons 2 " + QByteArray::number(clock_.now) + "\n" + good},
        {"two fields", "corvane-icons 1\n" + good},
        {"no line feed", "corvane-icons 1 5"},
        {"empty header line", "\n" + good},
        {"empty", ""},
        {"JSON of another region", "corvane-icons 1 " + QByteArray::number(clock_.now) + "\n" + fresh_body("eu", {})},
        {"made 31 days ago",
         "corvane-icons 1 " + QByteArray::number(clock_.now) + "\n" + list_body("us", clock_.now - 31 * day, {})},
        {"made 31 days ahead",
         "corvane-icons 1 " + QByteArray::number(clock_.now) + "\n" + list_body("us", clock_.now + 31 * day, {})},
        {"not JSON", "corvane-icons 1 " + QByteArray::number(clock_.now) + "\n{"},
        {"over 8 MiB and 512 bytes", "corvane-icons 1 1700000000\n" + body_too_big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass writes the file anew and expects it gone afterwards, so the folder needs no
        // emptying between cases. The requests are left unanswered, so no new list file appears
        // either.
        write_file("list-us.json", c.file);
        test::FakeIconFetcher fetcher;
        auto cache = make_cache(&fetcher);
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        EXPECT_FALSE(exists("list-us.json"));
        ASSERT_EQ(fetcher.count(), 1u);
        EXPECT_TRUE(fetcher.requests()[0].previous_etag.isEmpty());
        EXPECT_TRUE(cache->icon_pixmap(25).isNull());
    }
}

TEST_F(IconCacheList, AHeldListThatGrewStaleIsDroppedByTheNextSwitch) {
    // Made 29 days ago, the list is still taken; two days later it is 31 days old and refused. Its
    // ask time is now, so no request goes out in the first half of the test.
    write_list_file("us", list_body("us", clock_.now - 29 * day, {{25, icon_url("inv_a.jpg")}}), clock_.now);
    write_file("inv_a.jpg", test::picture_bytes(4, 4, Qt::red, "JPEG"));
    auto cache = make_cache();
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    // The first call finds nothing in memory and only starts the look on disk; after `settle` the
    // second call returns the picture.
    cache->icon_pixmap(25);
    ASSERT_TRUE(settle(*cache));
    ASSERT_FALSE(cache->icon_pixmap(25).isNull());
    EXPECT_EQ(fetcher_.count(), 0u);
    const int before = changes_;

    clock_.now += 2 * day;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    // Dropping the list is announced once. With it goes the link from item 25 to a picture, so the
    // next call returns null although the picture was shown before.
    EXPECT_EQ(changes_, before + 1);
    EXPECT_TRUE(cache->icon_pixmap(25).isNull());
    // The list is asked for at once, without the tag of the dropped one.
    ASSERT_EQ(fetcher_.count(), 1u);
    EXPECT_EQ(fetcher_.requests()[0].url, QUrl(list_url("us")));
}

TEST_F(IconCacheList, ATagThatCannotBeSentBackIsNotKept) {
    // The header's fields are separated by spaces, so a tag with a space in it could not be read
    // back as one field. The other tag is too long at 257 bytes.
    for (const QByteArray& tag : {QByteArray("\"a b\""), QByteArray(257, 'x')}) {
        SCOPED_TRACE(tag.left(10).toStdString());
        std::filesystem::remove_all(temp_.at("icons"));
        temp_.make_dir("icons");
        test::FakeIconFetcher fetcher;
        auto cache = make_cache(&fetcher);
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        const QByteArray body = fresh_body("us", {{25, icon_url("inv_a.jpg")}});
        fetcher.answer(0, reply_of(200, body, tag));
        ASSERT_TRUE(settle(*cache));
        // Only the tag is left out; the list itself is kept. An hour later the request therefore
        // goes out without a tag and asks for the whole list.
        EXPECT_EQ(read("list-us.json"), "corvane-icons 1 " + std::to_string(clock_.now) + "\n" + body.toStdString());
        clock_.now += 3600;
        cache->set_region(price_origin(), "us", true);
        ASSERT_TRUE(settle(*cache));
        ASSERT_EQ(fetcher.count(), 2u);
        EXPECT_TRUE(fetcher.requests()[1].previous_etag.isEmpty());
    }
}

TEST_F(IconCacheList, AnAnswerForTheRegionLeftMeanwhileIsDroppedAndTheNewOneAskedFor) {
    auto cache = make_cache();
    cache->set_region(price_origin(), "eu", true);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    cache->set_region(price_origin(), "kr", true);
    ASSERT_TRUE(settle(*cache));
    // One request at a time.
    EXPECT_EQ(fetcher_.count(), 1u);
    // The answer is a good list for "eu", but the region is "kr" by now: it is neither written nor
    // announced. Its arrival ends the running request, and that lets the one for "kr" start.
    fetcher_.answer(0, reply_of(200, fresh_body("eu", {{25, icon_url("inv_a.jpg", "eu")}})));
    ASSERT_TRUE(settle(*cache));
    EXPECT_FALSE(exists("list-eu.json"));
    EXPECT_EQ(changes_, 0);
    ASSERT_EQ(fetcher_.count(), 2u);
    EXPECT_EQ(fetcher_.requests()[1].url, QUrl(list_url("kr")));
}

TEST_F(IconCacheList, NoListWithoutAUsableAddressOrWithDownloadsOff) {
    auto cache = make_cache();
    // Each call spoils one condition: an origin that is not the price origin, a region that is not
    // known, and downloads switched off.
    cache->set_region("https://example.com", "us", true);
    cache->set_region(price_origin(), "xx", true);
    cache->set_region(price_origin(), "us", false);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 0u);
    // Without a fetcher nothing is asked for either, but a list on disk is used.
    write_list_file("us", fresh_body("us", {{25, icon_url("inv_a.jpg")}}), 0);
    write_file("inv_a.jpg", test::png_bytes());
    // The list file just written has ask time 0, so it is long overdue. Without a fetcher it is
    // used all the same, as its age is judged by when it was made.
    auto offline = make_cache(nullptr);
    offline->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*offline));
    offline->icon_pixmap(25);
    ASSERT_TRUE(settle(*offline));
    EXPECT_FALSE(offline->icon_pixmap(25).isNull());
}

TEST_F(IconCacheList, TheClockGoingBackMakesTheListDueAndSweepsAgain) {
    write_list_file("us", fresh_body("us", {{25, icon_url("inv_a.jpg")}}), clock_.now);
    auto cache = make_cache();
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 0u);
    // Written after the sweep at the start and dated 40 days back, so the next sweep must remove
    // it. Whether it still exists tells whether a sweep has run.
    test::set_modified(write_file("old.png", test::png_bytes()), clock_.now - 40 * day);

    // Up to 60 seconds backwards are tolerated. At 61 the recorded times lie too far ahead of the
    // clock, and both the list request and the sweep happen again.
    clock_.now -= 60;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 0u);
    EXPECT_TRUE(exists("old.png"));

    clock_.now -= 1;
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(fetcher_.count(), 1u);
    EXPECT_FALSE(exists("old.png"));
}

// Records on which thread the list file is looked at and written; the first look can be held
// back, to show that the GUI thread goes on meanwhile.
class WatchedFileSystem final : public lw::test::ForwardingFileSystem {
public:
    struct Call {
        std::string what;
        std::thread::id thread;
    };
    bool exists(const std::string& path) override {
        // Noted before the wait, so a look that is held back is already on record. `note` releases
        // the mutex before the wait takes it again; the mutex is not recursive.
        note("exists " + name_of(path));
        if (name_of(path) == "list-us.json") {
            std::unique_lock<std::mutex> lock(mutex_);
            // Bounded, so that a cache reading on the GUI thread fails the test instead of hanging it.
            gate_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        }
        return ForwardingFileSystem::exists(path);
    }
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        // A file is written under a temporary name first. "list-us.json.hub-new-1-9" is noted as
        // "write list-us.json"; without the suffix `find` returns `npos` and the whole name stays.
        note("write " + name_of(path).substr(0, name_of(path).find(".hub-new")));
        return ForwardingFileSystem::write_new_file(path, bytes);
    }
    std::optional<std::vector<std::string>> list(const std::string& folder) override {
        note("list");
        return ForwardingFileSystem::list(folder);
    }
    // The gate stays open until `close_gate`, so later looks pass without waiting. The flag is set
    // under the mutex, so a worker about to wait cannot miss it.
    void open_gate() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }
    void close_gate() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    // Returns a copy made under the lock, as the worker may add calls while the test goes through
    // them.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    // For "a/b.json" this gives "b.json". Without a slash `rfind` returns `npos`, adding 1 wraps
    // to 0, and the whole path is returned.
    static std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    void note(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({std::move(what), std::this_thread::get_id()});
    }
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    std::vector<Call> calls_;
};

TEST_F(IconCacheList, TheListIsReadAndWrittenOnTheWorkerWhileTheGuiThreadGoesOn) {
    write_list_file("us", fresh_body("us", {{25, icon_url("inv_a.jpg")}}), clock_.now - 7200);
    // Declared before the cache, which works through a pointer to it, so that it outlives the
    // cache and its worker.
    WatchedFileSystem fs;
    auto cache = make_cache(&fetcher_, &fs);
    cache->set_region(price_origin(), "us", true);
    // The read is held back on the worker; the cache answers at once all the same.
    EXPECT_TRUE(cache->icon_pixmap(25).isNull());
    EXPECT_TRUE(cache->disk_work_pending());
    // Ask time and tag stand in the file that is still being read, so no request can go out yet.
    EXPECT_EQ(fetcher_.count(), 0u);
    fs.open_gate();
    ASSERT_TRUE(settle(*cache));
    EXPECT_EQ(changes_, 1);
    ASSERT_EQ(fetcher_.count(), 1u);
    fetcher_.answer(0, reply_of(200, fresh_body("us", {{26, icon_url("inv_b.jpg")}})));
    ASSERT_TRUE(settle(*cache));

    const std::thread::id gui = std::this_thread::get_id();
    std::vector<std::string> seen;
    for (const WatchedFileSystem::Call& call : fs.calls()) {
        seen.push_back(call.what);
        EXPECT_NE(call.thread, gui) << call.what;
    }
    // The sweep at the start, the read of the list file, the write of the answered list.
    for (const char* call : {"list", "exists list-us.json", "write list-us.json"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), call), seen.end()) << call;
}

TEST_F(IconCacheList, AnAnswerArrivingWhileTheListFileIsReadIsJudgedAgainstIt) {
    const QByteArray body = fresh_body("us", {{25, icon_url("inv_a.jpg")}});
    write_list_file("us", body, clock_.now - 7200, "\"v1\"");
    WatchedFileSystem fs;
    // Opened first so that the opening read passes; only the second read of the file is to be held
    // back.
    fs.open_gate();
    auto cache = make_cache(&fetcher_, &fs);
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    // Away and back while the request runs: the file is read again, and held back there.
    fs.close_gate();
    cache->set_region(price_origin(), "eu", true);
    cache->set_region(price_origin(), "us", true);
    fetcher_.answer(0, reply_of(304));
    // Turns the event loop by hand so that the answer can arrive while the read is still held. The
    // check after it makes sure that the read had not finished by then.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(cache->disk_work_pending());
    fs.open_gate();
    ASSERT_TRUE(settle(*cache));
    // Confirmed against the list read meanwhile: written again with the new ask time.
    EXPECT_EQ(read("list-us.json"), "corvane-icons 1 " + std::to_string(clock_.now) + " \"v1\"\n" + body.toStdString());
    // The file read meanwhile says two hours ago, which alone would make the list due. The
    // confirmation sets the ask time to now, so no second request follows. The tag is kept too,
    // although this 304 named none.
    EXPECT_EQ(fetcher_.count(), 1u);
}

TEST_F(IconCacheList, AnAnswerAfterTheCacheWentIsDropped) {
    auto cache = make_cache();
    cache->set_region(price_origin(), "us", true);
    ASSERT_TRUE(settle(*cache));
    ASSERT_EQ(fetcher_.count(), 1u);
    // The fetcher belongs to the fixture and still holds the request, so it can be answered after
    // the cache is gone. The event calls then deliver whatever might still be queued for it.
    cache.reset();
    fetcher_.answer(0, reply_of(200, fresh_body("us", {{25, icon_url("inv_a.jpg")}})));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(exists("list-us.json"));
    EXPECT_EQ(changes_, 0);
}

}  // namespace
}  // namespace hubui::auc
