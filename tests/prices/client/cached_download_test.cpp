/*
 * Checks the path from a request for price data to a document: the kept copy is read first, the
 * server is asked only when that copy is missing or too old, and a usable answer is written back
 * in canonical form. ClientSetup joins a temporary folder, a file system that can be made to fail
 * and a fetcher with prepared answers, so a test can look at the result, the requests sent and the
 * file left on disk. Time is passed in as a number, which lets a test move days ahead without
 * waiting. Most cases use the catalog; house lists, summaries and histories appear where their own
 * rules matter.
 */
#include "prices/client/cached_download.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "prices/cache/cache_file.h"
#include "tests/prices/price_texts.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FakePriceFetcher;
using test::json_object;
using test::one_day;
using test::TempFolder;
using test::test_now;
using test::thirty_days;
using test::with;

// The time given here is the document's own age, which the thirty-day rule looks at; it is
// separate from the time of the download. The name lets a test tell the kept copy from the
// server's newer one.
std::string catalog_text(double updated, const std::string& name = "Linen") {
    return json_object(test::catalog_members("[[7,\"" + name + "\",\"Trade Goods\",\"Cloth\",1,25]]", updated));
}

// Carries two times, the list's own and its house's, because the head line of a kept file records
// the newest and the oldest time in the document.
std::string houses_text(double updated, double house_updated) {
    return json_object({{"format", "2"},
                        {"region", "\"eu\""},
                        {"updated", test::number(updated)},
                        {"houses", "[" + test::house_object("1-horde", "Horde", house_updated) + "]"}});
}

// Settings as read from a store that names nothing: downloads on, the built-in server.
PriceConfigRead usable_settings() {
    PriceConfigRead settings;
    settings.endpoint = built_in_price_origin();
    return settings;
}

// Members are initialised in the order they are declared, and store and client hold addresses of
// the ones before them. So temp and fs must stay above store, and store above client; a copy of
// this struct would still point into the original.
struct ClientSetup {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};
    V2PriceClient client{false, &fs, &store};
    PriceConfigRead settings = usable_settings();
    FakePriceFetcher fetcher;
    const std::string origin = built_in_price_origin();

    std::string url(const std::string& path) const { return origin + "/v2/prices/" + path; }
    std::string file(const std::string& name) const { return temp.at("price-v2/" + name); }
    bool exists(const std::string& name) { return fs.exists(file(name)); }
    std::string read(const std::string& name) const { return TempFolder::read(file(name)); }

    // A kept copy in canonical form, as an earlier download left it.
    void keep_catalog(double fetched, double updated, const std::string& etag = "\"v1\"") {
        fetcher.answer(url("us/catalog"), 200, catalog_text(updated), etag);
        // Goes through a real download with the clock set to the wanted fetch time, so the file on
        // disk is exactly what the client itself writes. A failed ASSERT here ends only this
        // helper, not the test that called it.
        const auto first = get_catalog(client, settings, "us", &fetcher, fetched, 0);
        ASSERT_TRUE(first.doc) << first.message;
        ASSERT_EQ(first.message, "");
        // Later counts must not include this request, and the answer must be gone too: a test that
        // prepares none then gets a request that fails instead of this old text.
        fetcher.clear_calls();
        fetcher.forget(url("us/catalog"));
    }
};

TEST(CachedDownload, AFreshCopyIsUsedWithoutAsking) {
    ClientSetup s;
    s.keep_catalog(test_now - 600, test_now - one_day);
    const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 3600);
    ASSERT_TRUE(result.doc);
    EXPECT_EQ(result.doc->items.at(0).name, "Linen");
    EXPECT_FALSE(result.asked);
    EXPECT_TRUE(result.from_cache);
    EXPECT_FALSE(result.not_modified);
    // Zero stands for no request made, as opposed to any status a server sends.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.time, test_now - 600);
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(s.fetcher.calls().empty());
    // A kept copy that is already canonical is not written again.
    EXPECT_EQ(s.fs.calls(test::FsOp::rename), 1);
}

TEST(CachedDownload, WhenToAsk) {
    // A copy is fresh while its age is below max_age: 3599 of 3600 seconds is fresh, 3600 is not,
    // and a max_age of 0 therefore asks even for a copy fetched this second. A stamp in the future
    // is accepted up to 60 seconds ahead; at 61 the server is asked, although the huge max_age
    // would allow any real age.
    const struct {
        double fetched_ago;  // negative: stamped in the future
        double max_age;
        bool asked;
    } cases[] = {
        {600, 3600, false}, {3599, 3600, false}, {3600, 3600, true}, {0, 0, true},
        {-30, 1e12, false}, {-60, 1e12, false},  {-61, 1e12, true},  {-120, 1e12, true},
    };
    for (const auto& c : cases) {
        ClientSetup s;
        s.keep_catalog(test_now - c.fetched_ago, test_now);
        // With a matching 304 ready, a document comes back whether or not the server was asked, so
        // only the decision to ask differs between the cases.
        s.fetcher.answer(s.url("us/catalog"), 304, "", "\"v1\"");
        const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, c.max_age);
        EXPECT_EQ(result.asked, c.asked) << c.fetched_ago << " " << c.max_age;
        EXPECT_EQ(s.fetcher.calls().size(), c.asked ? 1u : 0u);
        EXPECT_TRUE(result.doc);
    }
}

TEST(CachedDownload, AConfirmedCopyIsRewrittenWithTheNewTime) {
    ClientSetup s;
    s.keep_catalog(test_now - 7200, test_now - one_day);
    const std::string before = s.read("us-catalog.v2");
    s.fetcher.answer(s.url("us/catalog"), 304, "", "\"v1\"");
    const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 3600);
    ASSERT_EQ(s.fetcher.calls().size(), 1u);
    // The kept tag goes out with the request; that is what lets the server answer 304 without a
    // body.
    EXPECT_EQ(s.fetcher.calls()[0].etag, "\"v1\"");
    EXPECT_EQ(s.fetcher.calls()[0].max_bytes, catalog_answer_cap);
    ASSERT_TRUE(result.doc);
    EXPECT_TRUE(result.asked);
    EXPECT_TRUE(result.not_modified);
    EXPECT_TRUE(result.from_cache);
    EXPECT_EQ(result.status, 304);
    // The confirmed copy counts as fetched now, so it is fresh again for another full max_age.
    EXPECT_EQ(result.time, test_now);
    EXPECT_EQ(result.message, "");
    const std::optional<CacheEntry> entry = read_cache_entry(s.client, "us-catalog.v2");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fetched, test_now);
    EXPECT_EQ(entry->etag, "\"v1\"");
    // Compared from the first line break on: the head line holds the fetch time and has to change,
    // while the body below it must stay byte for byte the same.
    EXPECT_EQ(s.read("us-catalog.v2").substr(s.read("us-catalog.v2").find('\n')), before.substr(before.find('\n')));
}

TEST(CachedDownload, A304WithoutATagIsAnAnswerLikeAnyOther) {
    {
        ClientSetup s;  // no copy at all
        s.fetcher.answer(s.url("us/catalog"), 304);
        const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
        EXPECT_FALSE(result.doc);
        EXPECT_FALSE(result.not_modified);
        EXPECT_EQ(result.message, "The price server answered 304.");
        // No copy means no tag to send, so the 304 cannot confirm anything and is reported like an
        // error status.
        EXPECT_EQ(s.fetcher.calls().at(0).etag, "");
    }
    {
        ClientSetup s;  // a copy kept without a tag
        s.keep_catalog(test_now - 7200, test_now, "");
        // Here there is a copy, but it has no tag, so the request carried no condition. The copy
        // is still used, with its old fetch time and a message; marking it confirmed would make it
        // look fresh without proof.
        s.fetcher.answer(s.url("us/catalog"), 304);
        const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
        ASSERT_TRUE(result.doc);
        EXPECT_TRUE(result.from_cache);
        EXPECT_FALSE(result.not_modified);
        EXPECT_EQ(result.time, test_now - 7200);
        EXPECT_EQ(result.message, "The price server answered 304.");
    }
}

TEST(CachedDownload, ANewAnswerIsKeptInCanonicalForm) {
    ClientSetup s;
    // The blanks around the body and the line break at its end are there to differ from the
    // canonical print, so the file check below fails if the answer were stored as received.
    s.fetcher.answer(s.url("eu/houses"), 200, "  " + houses_text(test_now - 60, test_now - 120) + "\n", "W/\"h1\"");
    const auto result = get_houses(s.client, s.settings, "eu", &s.fetcher, test_now, 3600);
    ASSERT_TRUE(result.doc) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(result.asked);
    EXPECT_FALSE(result.from_cache);
    EXPECT_FALSE(result.not_modified);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.time, test_now);
    EXPECT_EQ(result.doc->houses.at(0).id, "1-horde");
    EXPECT_EQ(s.fetcher.calls().at(0).url, s.url("eu/houses"));
    EXPECT_EQ(s.fetcher.calls().at(0).max_bytes, houses_answer_cap);
    EXPECT_EQ(s.fetcher.calls().at(0).etag, "");
    // The head line reads: format mark, fetch time, newest time, oldest time, tag. With now at
    // 1700000000, the list's own time of 60 seconds ago gives 1699999940 and the house's 120
    // seconds ago gives 1699999880.
    EXPECT_EQ(s.read("eu-houses.v2"), "CH2 1700000000 1699999940 1699999880 W/\"h1\"\n" + house_list_body(*result.doc));
    // The next call within the hour uses it.
    s.fetcher.clear_calls();
    const auto again = get_houses(s.client, s.settings, "eu", &s.fetcher, test_now + 60, 3600);
    EXPECT_TRUE(again.from_cache);
    EXPECT_TRUE(s.fetcher.calls().empty());
}

TEST(CachedDownload, RefusedAnswersLeaveTheKeptCopy) {
    std::string exact = catalog_text(test_now);
    // Padded with blanks to exactly the cap. The document still reads with them, so one more blank
    // in the first case fails on size alone.
    exact.append(static_cast<std::size_t>(catalog_answer_cap) - exact.size(), ' ');
    const struct {
        std::string body;
        int status;
        std::string message;
    } cases[] = {
        {exact + " ", 200, "The price server's answer was too big."},
        {"{\"format\":2", 200, "The price server's answer was not usable (the item catalog has no items)."},
        {json_object(with(test::catalog_members("[]"), "format", "3")), 200,
         "The price server's answer was not usable (the item catalog has another format)."},
        {catalog_text(test_now - 31 * one_day), 200,
         "The price server's answer was older than 30 days, so it was not kept."},
        {"", 0, "The price server did not answer."},
        {"oops", 500, "The price server answered 500."},
        {"", 404, "The price server answered 404."},
        {"", 302, "The price server answered 302."},
    };
    for (const auto& c : cases) {
        ClientSetup s;
        s.keep_catalog(test_now - 7200, test_now - one_day);
        const std::string before = s.read("us-catalog.v2");
        // The refused answer has a tag of its own. The file must stay equal to what it was, head
        // line included, or the next request would send v2 for a body that was never kept.
        s.fetcher.answer(s.url("us/catalog"), c.status, c.body, "\"v2\"");
        const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 3600);
        EXPECT_EQ(result.message, c.message) << c.status;
        EXPECT_TRUE(result.asked);
        EXPECT_EQ(result.status, c.status);
        ASSERT_TRUE(result.doc) << c.message;
        EXPECT_TRUE(result.from_cache);
        // The old fetch time is reported, so the copy does not pass for fresh and the next call
        // asks again.
        EXPECT_EQ(result.time, test_now - 7200);
        EXPECT_EQ(s.read("us-catalog.v2"), before) << c.message;
    }
    // A body of exactly the cap is read.
    ClientSetup s;
    s.fetcher.answer(s.url("us/catalog"), 200, exact, "\"v2\"");
    const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 3600);
    EXPECT_TRUE(result.doc) << result.message;
    EXPECT_EQ(result.message, "");
}

TEST(CachedDownload, AnOldKeptCopyIsRemovedBeforeAsking) {
    ClientSetup s;
    // The document is 29 days old when it is kept, just inside the limit of 30.
    s.keep_catalog(test_now - 7200, test_now - 29 * one_day);
    // Two days on, the copy is 31 days old: it goes, and a failed request leaves nothing.
    const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now + 2 * one_day, 3600);
    EXPECT_FALSE(result.doc);
    EXPECT_FALSE(result.from_cache);
    EXPECT_EQ(result.time, 0);
    EXPECT_EQ(result.message, "The price server did not answer.");
    EXPECT_FALSE(s.exists("us-catalog.v2"));
    // The tag went with the copy. Had it been sent, a 304 would have confirmed a document that no
    // longer exists here.
    EXPECT_EQ(s.fetcher.calls().at(0).etag, "");
}

TEST(CachedDownload, AKeptCopyThatNoLongerReadsIsRemoved) {
    ClientSetup s;
    // The head line is well formed, but the item row has a single value and the reader refuses it.
    // The file is removed even though there is no fetcher to replace it, and no message is given.
    s.temp.write("price-v2/us-catalog.v2", "CH2 1 1700000000 1700000000 \"t\"\n{\"format\":2,\"items\":[[0]]}");
    const auto result = get_catalog(s.client, s.settings, "us", nullptr, test_now, 3600);
    EXPECT_FALSE(result.doc);
    EXPECT_EQ(result.message, "");
    EXPECT_FALSE(s.exists("us-catalog.v2"));
}

TEST(CachedDownload, AKeptCopyIsBroughtToItsCanonicalFormAndTrimmed) {
    ClientSetup s;
    // A copy with blanks and an old house, its tag and fetch time as the server gave them.
    s.temp.write("price-v2/eu-houses.v2",
                 "CH2 1699999000 1 1 \"t\"\n" + houses_text(test_now - 60, test_now - 31 * one_day) + "  ");
    const auto result = get_houses(s.client, s.settings, "eu", nullptr, test_now, 3600);
    ASSERT_TRUE(result.doc);
    EXPECT_TRUE(result.doc->houses.empty());
    EXPECT_TRUE(result.from_cache);
    // The fetch time is 1000 seconds before now, so the copy is fresh and keeps that time:
    // rewriting a file is not the same as confirming it.
    EXPECT_EQ(result.time, 1'699'999'000);
    const std::optional<CacheEntry> entry = read_cache_entry(s.client, "eu-houses.v2");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->etag, "\"t\"");
    EXPECT_EQ(entry->fetched, 1'699'999'000);
    // The head line said 1 for both times, yet the copy was used: they are worked out again from
    // the document. The house was 31 days old and is gone, so the list's own time is now both the
    // newest and the oldest.
    EXPECT_EQ(entry->newest, test_now - 60);
    EXPECT_EQ(entry->oldest, test_now - 60);
    EXPECT_EQ(entry->body, house_list_body(*result.doc));
}

TEST(CachedDownload, NoFetcherNeverAsks) {
    ClientSetup s;
    // With neither a copy nor a fetcher the result is empty, and it has no message, since nothing
    // was tried that could fail.
    const auto none = get_catalog(s.client, s.settings, "us", nullptr, test_now, 0);
    EXPECT_FALSE(none.doc);
    EXPECT_FALSE(none.asked);
    EXPECT_EQ(none.message, "");
    // Ten days is far past a max_age of 0 but within the thirty-day limit. Without a fetcher,
    // max_age does not keep a copy from being used.
    s.keep_catalog(test_now - 10 * one_day, test_now - 10 * one_day);
    const auto old = get_catalog(s.client, s.settings, "us", nullptr, test_now, 0);
    ASSERT_TRUE(old.doc);
    EXPECT_FALSE(old.asked);
    EXPECT_TRUE(s.fetcher.calls().empty());
}

TEST(CachedDownload, SettingsThatStopDownloads) {
    ClientSetup s;
    s.keep_catalog(test_now - 7200, test_now);
    // The server has a catalog with another name ready, so finding Linen below shows that the kept
    // copy was used.
    s.fetcher.answer(s.url("us/catalog"), 200, catalog_text(test_now, "New"));

    s.settings.enabled = false;
    const auto off = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
    ASSERT_TRUE(off.doc);
    EXPECT_EQ(off.doc->items.at(0).name, "Linen");
    EXPECT_EQ(off.message, "Downloading prices is switched off in Corvane Hub's price settings.");
    EXPECT_FALSE(off.asked);

    s.settings = usable_settings();
    s.settings.ok = false;
    s.settings.message = "The region in Corvane Hub's price settings is not one of us, eu, kr or tw.";
    // The fetcher is null here, and the settings' message is still passed on: settings that cannot
    // be used are reported even when no request could have been made.
    const auto unusable = get_catalog(s.client, s.settings, "us", nullptr, test_now, 0);
    ASSERT_TRUE(unusable.doc);
    EXPECT_EQ(unusable.message, s.settings.message);

    // An address the settings give that the address rule refuses: no URL, no request, no sentence.
    s.settings = usable_settings();
    s.settings.endpoint = "https://prices.example.com";
    const auto refused = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
    EXPECT_TRUE(refused.doc);
    EXPECT_FALSE(refused.asked);
    EXPECT_EQ(refused.message, "");
    EXPECT_TRUE(s.fetcher.calls().empty());
}

TEST(CachedDownload, AnUnsafeDataFolderIsNeitherReadNorAsked) {
    TempFolder temp;
    // The data folder lies inside a game folder, and the store must refuse to work there.
    const std::string data = temp.make_dir("Games/World of Warcraft/_forever_/data");
    temp.write("Games/World of Warcraft/_forever_/data/price-v2/us-catalog.v2",
               "CH2 1 1700000000 1700000000\n" + catalog_text(test_now));
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), data};
    FakePriceFetcher fetcher;
    // Both a kept file and a good answer are available, so an empty result can only come from the
    // refusal of the folder.
    fetcher.answer(built_in_price_origin() + "/v2/prices/us/catalog", 200, catalog_text(test_now));
    const auto result =
        get_catalog(V2PriceClient{false, fs.get(), &store}, usable_settings(), "us", &fetcher, test_now, 0);
    EXPECT_FALSE(result.doc);
    EXPECT_FALSE(result.asked);
    EXPECT_TRUE(fetcher.calls().empty());
    // The file is still there and has no neighbours: refusing the folder also means not tidying up
    // in it.
    EXPECT_EQ(TempFolder::names_in(temp.at("Games/World of Warcraft/_forever_/data/price-v2")),
              std::vector<std::string>{"us-catalog.v2"});
}

TEST(CachedDownload, TagsThatCannotGoBackAreNotKept) {
    // Too long, holding a control character, and empty. The document itself is kept in each case;
    // only the tag is dropped.
    for (const std::string& tag : {std::string(300, 't'), std::string("a\x01"), std::string()}) {
        ClientSetup s;
        s.fetcher.answer(s.url("us/catalog"), 200, catalog_text(test_now), tag);
        ASSERT_TRUE(get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0).doc);
        EXPECT_EQ(read_cache_entry(s.client, "us-catalog.v2")->etag, "");
        // So the next request carries no condition.
        get_catalog(s.client, s.settings, "us", &s.fetcher, test_now + 1, 0);
        EXPECT_EQ(s.fetcher.calls().at(1).etag, "");
    }
    ClientSetup s;
    // The longest tag tried that is still kept: 256 characters pass, the 300 above do not.
    const std::string tag256(256, 't');
    s.fetcher.answer(s.url("us/catalog"), 200, catalog_text(test_now), tag256);
    get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
    EXPECT_EQ(read_cache_entry(s.client, "us-catalog.v2")->etag, tag256);
}

TEST(CachedDownload, AnAnswerThatCannotBeKeptIsUsedOnce) {
    ClientSetup s;
    // Writing fails from the first new file on, so the download succeeds and only the keeping goes
    // wrong.
    s.fs.fail_from(test::FsOp::write_new_file, 1);
    s.fetcher.answer(s.url("us/catalog"), 200, catalog_text(test_now));
    const auto result = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0);
    ASSERT_TRUE(result.doc);
    // The document comes straight from the answer. With no file behind it, the next call has to
    // ask again.
    EXPECT_FALSE(result.from_cache);
    EXPECT_EQ(result.time, test_now);
    EXPECT_EQ(result.message, "Corvane Hub could not keep a copy of the answer; it is used this time only.");
    EXPECT_FALSE(s.exists("us-catalog.v2"));
}

TEST(CachedDownload, RefusedArgumentsTouchNothing) {
    // Region codes must match exactly, so EU is refused where eu would pass. An item of 0 and one
    // of 10'000'001 both fall outside the accepted range.
    const struct {
        std::string region;
        std::string house;
        std::int64_t item;
        int kind;  // 0 catalogue, 1 houses, 2 summary, 3 history
        std::string message;
    } cases[] = {
        {"xx", "", 0, 0, "not a region Corvane Hub knows"},
        {"EU", "", 0, 1, "not a region Corvane Hub knows"},
        {"us", "1-orcs", 0, 2, "not a region or an auction house Corvane Hub knows"},
        {"cn", "1-horde", 0, 2, "not a region or an auction house Corvane Hub knows"},
        {"us", "1-horde", 0, 3, "not a region, an auction house or an item Corvane Hub knows"},
        {"us", "1-horde", 10'000'001, 3, "not a region, an auction house or an item Corvane Hub knows"},
        {"us", "1-orcs", 42, 3, "not a region, an auction house or an item Corvane Hub knows"},
        {"us", "../x", 42, 3, "not a region, an auction house or an item Corvane Hub knows"},
    };
    for (const auto& c : cases) {
        ClientSetup s;
        std::string message;
        // Starts as true so that a branch which forgot to set it would fail the check below.
        // Besides the document it covers asked, status and time, which must all be untouched.
        bool has_doc = true;
        if (c.kind == 0) {
            const auto r = get_catalog(s.client, s.settings, c.region, &s.fetcher, test_now, 0);
            message = r.message;
            has_doc = r.doc.has_value() || r.asked || r.status != 0 || r.time != 0;
        } else if (c.kind == 1) {
            const auto r = get_houses(s.client, s.settings, c.region, &s.fetcher, test_now, 0);
            message = r.message;
            has_doc = r.doc.has_value() || r.asked || r.status != 0 || r.time != 0;
        } else if (c.kind == 2) {
            const auto r = get_house_summary(s.client, s.settings, c.region, c.house, &s.fetcher, test_now, 0);
            message = r.message;
            has_doc = r.doc.has_value() || r.asked || r.status != 0 || r.time != 0;
        } else {
            const auto r = get_item_history(s.client, s.settings, c.region, c.house, c.item, &s.fetcher, test_now, 0);
            message = r.message;
            has_doc = r.doc.has_value() || r.asked || r.status != 0 || r.time != 0;
        }
        EXPECT_EQ(message, c.message) << c.region << " " << c.house << " " << c.item;
        EXPECT_FALSE(has_doc);
        EXPECT_TRUE(s.fetcher.calls().empty());
        // The arguments become part of a file name and a URL, so they are checked before the disk
        // is even looked at; a house such as ../x must not reach a path.
        EXPECT_EQ(s.fs.calls(test::FsOp::is_file), 0);
        EXPECT_FALSE(s.fs.exists(s.temp.at("price-v2")));
    }
}

TEST(CachedDownload, SummariesAndHistoriesAreCheckedAgainstWhatWasAsked) {
    ClientSetup s;
    const std::string summary = json_object(test::summary_members(test::rows({test::row(test::summary_numbers(7))})));
    s.fetcher.answer(s.url("eu/house/1234-horde/summary"), 200, summary, "\"s\"");
    // The same text is served for both houses, but it names 1234-horde. Only the check against the
    // requested house can tell the second answer is wrong.
    s.fetcher.answer(s.url("eu/house/1234-alliance/summary"), 200, summary, "\"s\"");
    const auto right = get_house_summary(s.client, s.settings, "eu", "1234-horde", &s.fetcher, test_now, 0);
    ASSERT_TRUE(right.doc) << right.message;
    EXPECT_EQ(s.fetcher.calls().at(0).max_bytes, summary_answer_cap);
    EXPECT_TRUE(s.exists("eu-1234-horde-summary.v2"));
    const auto wrong = get_house_summary(s.client, s.settings, "eu", "1234-alliance", &s.fetcher, test_now, 0);
    EXPECT_FALSE(wrong.doc);
    EXPECT_EQ(wrong.message, "The price server's answer was not usable (the server sent another house).");
    // An answer for another house is not written, or later calls would read it from the cache
    // under the wrong name.
    EXPECT_FALSE(s.exists("eu-1234-alliance-summary.v2"));

    const std::string history = json_object(with(test::history_members(), "hourly", "[[1699999000,1,2,3,4,5]]"));
    s.fetcher.answer(s.url("eu/house/1234-horde/history/42"), 200, history);
    // Again one text for two items; it belongs to item 42.
    s.fetcher.answer(s.url("eu/house/1234-horde/history/43"), 200, history);
    const auto item = get_item_history(s.client, s.settings, "eu", "1234-horde", 42, &s.fetcher, test_now, 0);
    ASSERT_TRUE(item.doc) << item.message;
    EXPECT_EQ(item.doc->hourly.size(), 1u);
    EXPECT_EQ(s.fetcher.calls().back().max_bytes, history_answer_cap);
    const std::optional<CacheEntry> entry = read_cache_entry(s.client, "eu-1234-horde-history-42.v2");
    ASSERT_TRUE(entry);
    // The newest time is the document's own, the oldest that of its single hourly row at
    // 1699999000.
    EXPECT_EQ(entry->newest, test_now);
    EXPECT_EQ(entry->oldest, 1'699'999'000);
    const auto other = get_item_history(s.client, s.settings, "eu", "1234-horde", 43, &s.fetcher, test_now, 0);
    EXPECT_EQ(other.message, "The price server's answer was not usable (the server sent another item).");
}

TEST(CachedDownload, TheSweepFollowsAWriteOnlyWhenAskedFor) {
    for (const bool sweep : {false, true}) {
        ClientSetup s;
        s.client.sweep_after_write = sweep;
        // A file of another region whose times are all 1, far beyond thirty days. The request for
        // us never reads it, so only a sweep can remove it.
        s.temp.write("price-v2/kr-catalog.v2", "CH2 1 1 1\n{}");
        s.fetcher.answer(s.url("us/catalog"), 200, catalog_text(test_now));
        ASSERT_TRUE(get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 0).doc);
        // Gone exactly when the sweep is switched on; the file just written survives in both
        // cases.
        EXPECT_EQ(s.exists("kr-catalog.v2"), !sweep);
        EXPECT_TRUE(s.exists("us-catalog.v2"));
    }
}

}  // namespace
}  // namespace lw
