// The kept copy and its digest: a file the digest vouches for is taken as it reads, without the
// canonical print that would compare it; anything else gets the full check.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "prices/cache/cache_digest.h"
#include "prices/cache/cache_documents.h"
#include "prices/cache/cache_file.h"
#include "prices/cache/cache_names.h"
#include "prices/client/cached_download.h"
#include "tests/prices/price_texts.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::json_object;
using test::one_day;
using test::TempFolder;
using test::test_now;
using test::with;

struct KeptSetup {
    TempFolder temp;
    test::FaultyFileSystem fs;
    HubStore store{&fs, temp.path()};
    V2PriceClient client{false, &fs, &store};
    PriceConfigRead settings;
    test::FakePriceFetcher fetcher;

    KeptSetup() { settings.endpoint = built_in_price_origin(); }

    std::string url(const std::string& path) const { return built_in_price_origin() + "/v2/prices/" + path; }
    std::string path(const std::string& name) const { return temp.at("price-v2/" + name); }
    std::string read(const std::string& name) const { return TempFolder::read(path(name)); }
    bool exists(const std::string& name) { return fs.exists(path(name)); }
};

// The four kinds, each with a server text that reads but is not in canonical form (blanks around
// it), the house key and item its reader checks, and the cache name.
struct KindCase {
    std::string label;
    CacheKind kind;
    std::string name;
    std::string text;
    DocumentKey key;
};

std::vector<KindCase> kind_cases() {
    static const std::string catalog =
        json_object(test::catalog_members("[[7,\"Linen\",\"Trade Goods\",\"Cloth\",1,25]]", test_now - one_day));
    static const std::string houses =
        json_object({{"format", "2"},
                     {"region", "\"eu\""},
                     {"updated", test::number(test_now - 60)},
                     {"houses", "[" + test::house_object("1-horde", "Horde", test_now - 120) + "]"}});
    static const std::string summary =
        json_object(with(test::summary_members(test::rows({test::row(test::summary_numbers(7))}), test_now - 60),
                         "spark", "[[7,1,2,3]]"));
    static const std::string history = json_object(
        with(with(test::history_members(test_now - 60), "hourly", "[[1699990000,1,2,3,4,5]]"), "depth", "[[1,2,3]]"));
    return {
        {"catalogue", CacheKind::catalog, "us-catalog.v2", "  " + catalog + " ", {}},
        {"house list", CacheKind::house_list, "eu-houses.v2", "  " + houses + " ", {}},
        {"summary", CacheKind::house_summary, "eu-1234-horde-summary.v2", "  " + summary + " ", {"1234-horde", 0}},
        {"history", CacheKind::item_history, "eu-1234-horde-history-42.v2", "  " + history + " ", {"1234-horde", 42}},
    };
}

// The entry as a download would have kept this text, times and all, but with the text itself as
// the body.
template <typename Document>
CacheEntry entry_for(const std::string& text, const DocumentKey& key, double now) {
    using Kind = DocumentKind<Document>;
    std::optional<Document> document = Kind::read(text, key, nullptr);
    EXPECT_TRUE(document) << text;
    if (!document) return {};
    EXPECT_TRUE(Kind::trim(*document, now));
    const DocumentTimes times = document_times(*document);
    return CacheEntry{"\"t\"", text, now - 600, times.newest, times.oldest};
}

CacheEntry entry_for(const KindCase& c, double now) {
    switch (c.kind) {
        case CacheKind::catalog:
            return entry_for<V2Catalog>(c.text, c.key, now);
        case CacheKind::house_list:
            return entry_for<V2HouseList>(c.text, c.key, now);
        case CacheKind::house_summary:
            return entry_for<V2HouseSummary>(c.text, c.key, now);
        case CacheKind::item_history:
            return entry_for<V2ItemHistory>(c.text, c.key, now);
    }
    return {};
}

// The canonical body of what the kept file's text reads as (trimmed with `now`).
std::string canonical_of(const KindCase& c, double now) {
    const auto body = [&](auto tag) {
        using Document = decltype(tag);
        using Kind = DocumentKind<Document>;
        std::optional<Document> document = Kind::read(c.text, c.key, nullptr);
        if (!document || !Kind::trim(*document, now)) return std::string();
        return Kind::body(*document);
    };
    switch (c.kind) {
        case CacheKind::catalog:
            return body(V2Catalog{});
        case CacheKind::house_list:
            return body(V2HouseList{});
        case CacheKind::house_summary:
            return body(V2HouseSummary{});
        case CacheKind::item_history:
            return body(V2ItemHistory{});
    }
    return {};
}

// The kept copy of the case's kind, read with no fetcher, as the market sync reads what is fresh.
// True when a document came back from the cache.
bool use_kept(KeptSetup& s, const KindCase& c, double now) {
    switch (c.kind) {
        case CacheKind::catalog:
            return get_catalog(s.client, s.settings, "us", nullptr, now, 3600).from_cache;
        case CacheKind::house_list:
            return get_houses(s.client, s.settings, "eu", nullptr, now, 3600).from_cache;
        case CacheKind::house_summary:
            return get_house_summary(s.client, s.settings, "eu", "1234-horde", nullptr, now, 3600).from_cache;
        case CacheKind::item_history:
            return get_item_history(s.client, s.settings, "eu", "1234-horde", 42, nullptr, now, 3600).from_cache;
    }
    return false;
}

TEST(KeptDigest, AFileItsDigestVouchesForIsTakenWithoutPrintingItAgain) {
    // The body is not canonical, yet its digest says it is: were it printed again and compared,
    // the file would be rewritten. Without the digest it is.
    for (const KindCase& c : kind_cases()) {
        for (const bool vouched : {true, false}) {
            KeptSetup s;
            const CacheEntry entry = entry_for(c, test_now);
            ASSERT_TRUE(vouched ? write_canonical_entry(s.client, c.name, entry)
                                : write_cache_entry(s.client, c.name, entry));
            const std::string before = s.read(c.name);
            const int renames = s.fs.calls(test::FsOp::rename);
            ASSERT_TRUE(use_kept(s, c, test_now)) << c.label;
            if (vouched) {
                EXPECT_EQ(s.read(c.name), before) << c.label;
                EXPECT_EQ(s.fs.calls(test::FsOp::rename), renames) << c.label;
            } else {
                EXPECT_EQ(s.read(c.name), cache_head_line(entry) + canonical_of(c, test_now)) << c.label;
                EXPECT_TRUE(cache_digest_matches(s.client, c.name, s.read(c.name))) << c.label;
            }
        }
    }
}

TEST(KeptDigest, AFileChangedAfterItsDigestIsCheckedInFull) {
    // Each change keeps a text the reader takes; the digest stays as it was written.
    const struct {
        std::string label;
        std::string (*change)(const std::string& file);
    } changes[] = {
        {"a blank after the body", [](const std::string& file) { return file + " "; }},
        {"a blank inside the body",
         [](const std::string& file) {
             std::string out = file;
             out.insert(out.find("\"format\""), " ");
             return out;
         }},
    };
    for (const KindCase& c : kind_cases()) {
        for (const auto& change : changes) {
            KeptSetup s;
            const std::string canonical = canonical_of(c, test_now);
            CacheEntry entry = entry_for(c, test_now);
            entry.body = canonical;
            ASSERT_TRUE(write_canonical_entry(s.client, c.name, entry));
            const std::string changed = change.change(s.read(c.name));
            s.temp.write("price-v2/" + c.name, changed);
            ASSERT_TRUE(use_kept(s, c, test_now)) << c.label << ", " << change.label;
            const std::string after = s.read(c.name);
            // Canonical again, with the head line as it was found; and a digest that fits it.
            EXPECT_EQ(after.substr(after.find('\n') + 1), canonical) << c.label << ", " << change.label;
            EXPECT_EQ(after.substr(0, after.find('\n')), changed.substr(0, changed.find('\n')))
                << c.label << ", " << change.label;
            EXPECT_TRUE(cache_digest_matches(s.client, c.name, after)) << c.label << ", " << change.label;
        }
    }
}

TEST(KeptDigest, AFileCutShortIsRefusedWhateverItsDigest) {
    for (const KindCase& c : kind_cases()) {
        KeptSetup s;
        CacheEntry entry = entry_for(c, test_now);
        entry.body = canonical_of(c, test_now);
        ASSERT_TRUE(write_canonical_entry(s.client, c.name, entry));
        const std::string file = s.read(c.name);
        s.temp.write("price-v2/" + c.name, file.substr(0, file.size() - 2));
        EXPECT_FALSE(use_kept(s, c, test_now)) << c.label;
        EXPECT_FALSE(s.exists(c.name)) << c.label;
        EXPECT_FALSE(s.exists(c.name + ".digest")) << c.label;
    }
}

TEST(KeptDigest, ADigestThatIsMissingWrongOrNotAFileMeansTheFullCheck) {
    const KindCase c = kind_cases()[2];  // a summary, the kind whose print costs most
    const auto right = [](const std::string& file) { return cache_digest_text(file); };
    const struct {
        std::string label;
        std::function<void(KeptSetup&, const std::string& file)> put;
    } digests[] = {
        {"none", [](KeptSetup&, const std::string&) {}},
        {"empty", [&](KeptSetup& s, const std::string&) { s.temp.write("price-v2/" + c.name + ".digest", ""); }},
        {"cut short",
         [&](KeptSetup& s, const std::string& file) {
             s.temp.write("price-v2/" + c.name + ".digest", right(file).substr(0, 20));
         }},
        {"another version",
         [&](KeptSetup& s, const std::string& file) {
             s.temp.write("price-v2/" + c.name + ".digest", "CD9" + right(file).substr(3));
         }},
        {"of other bytes",
         [&](KeptSetup& s, const std::string& file) {
             s.temp.write("price-v2/" + c.name + ".digest", right(file + "x"));
         }},
        {"a folder", [&](KeptSetup& s, const std::string&) { s.temp.make_dir("price-v2/" + c.name + ".digest/x"); }},
        {"a link to another file",
         [&](KeptSetup& s, const std::string&) {
             s.temp.link(s.temp.write("mine.txt", "the player's"), "price-v2/" + c.name + ".digest");
         }},
        {"a link to the right digest",
         [&](KeptSetup& s, const std::string& file) {
             s.temp.link(s.temp.write("right.txt", right(file)), "price-v2/" + c.name + ".digest");
         }},
        {"a link to nothing",
         [&](KeptSetup& s, const std::string&) { s.temp.link(s.temp.at("gone"), "price-v2/" + c.name + ".digest"); }},
    };
    for (const auto& d : digests) {
        KeptSetup s;
        const CacheEntry entry = entry_for(c, test_now);
        ASSERT_TRUE(write_cache_entry(s.client, c.name, entry));
        d.put(s, s.read(c.name));
        ASSERT_TRUE(use_kept(s, c, test_now)) << d.label;
        const std::string after = s.read(c.name);
        EXPECT_EQ(after, cache_head_line(entry) + canonical_of(c, test_now)) << d.label;
        // The rewrite leaves a digest of its own, a file where a link or a folder stood.
        const std::string digest = s.path(c.name + ".digest");
        if (d.label != "a folder") {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(digest))) << d.label;
            EXPECT_TRUE(cache_digest_matches(s.client, c.name, after)) << d.label;
        }
        if (d.label == "a link to another file") {
            EXPECT_EQ(TempFolder::read(s.temp.at("mine.txt")), "the player's");
        }
        if (d.label == "a link to nothing") {
            EXPECT_FALSE(s.fs.exists(s.temp.at("gone")));
        }
    }
}

TEST(KeptDigest, TheThirtyDayRuleStillTrimsAFileItsDigestVouchesFor) {
    // Two days on, each kept text loses what has grown too old: the summary a daily value, the
    // list its house, the history the depth of a house list whose own time is now old, although
    // its rows are not (its two times stay the same there).
    const std::string summary = json_object(
        with(test::summary_members(test::rows({test::row(test::summary_numbers(7))}), test_now - 60), "spark",
             "[[7,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30]]"));
    const std::string houses =
        json_object({{"format", "2"},
                     {"region", "\"eu\""},
                     {"updated", test::number(test_now)},
                     {"houses", "[" + test::house_object("1-horde", "Horde", test_now - 29 * one_day) + "," +
                                    test::house_object("2-horde", "Horde", test_now) + "]"}});
    const std::string history = json_object(with(
        with(test::history_members(test_now - 29 * one_day), "hourly", "[[" + test::number(test_now) + ",1,2,3,4,5]]"),
        "depth", "[[1,2,3],[4,5,6]]"));
    const std::vector<KindCase> cases = {
        {"summary", CacheKind::house_summary, "eu-1234-horde-summary.v2", summary, {"1234-horde", 0}},
        {"house list", CacheKind::house_list, "eu-houses.v2", houses, {}},
        {"history", CacheKind::item_history, "eu-1234-horde-history-42.v2", history, {"1234-horde", 42}},
    };
    const double later = test_now + 2 * one_day;
    for (const KindCase& c : cases) {
        KeptSetup s;
        CacheEntry entry = entry_for(c, test_now);
        entry.body = canonical_of(c, test_now);
        ASSERT_TRUE(write_canonical_entry(s.client, c.name, entry));
        const std::string trimmed = canonical_of(c, later);
        ASSERT_NE(trimmed, entry.body) << c.label;
        ASSERT_TRUE(use_kept(s, c, later)) << c.label;
        const std::string after = s.read(c.name);
        EXPECT_EQ(after.substr(after.find('\n') + 1), trimmed) << c.label;
        EXPECT_TRUE(cache_digest_matches(s.client, c.name, after)) << c.label;
    }
}

TEST(KeptDigest, AnOldFileGetsItsDigestWhenAConfirmationRewritesIt) {
    KeptSetup s;
    const KindCase c = kind_cases()[0];
    CacheEntry entry = entry_for(c, test_now);
    entry.body = canonical_of(c, test_now);
    entry.fetched = test_now - 7200;
    ASSERT_TRUE(write_cache_entry(s.client, c.name, entry));
    // Read as it is, a canonical file is not written, its digest neither.
    s.fs.record_calls(true);
    ASSERT_TRUE(use_kept(s, c, test_now));
    s.fs.record_calls(false);
    for (const auto& call : s.fs.recorded()) {
        EXPECT_NE(call.op, test::FsOp::write_new_file) << call.path;
        EXPECT_NE(call.op, test::FsOp::rename) << call.path;
    }
    EXPECT_FALSE(s.exists(c.name + ".digest"));
    // A 304 rewrites it with the new time, and the digest comes with it.
    s.fetcher.answer(s.url("us/catalog"), 304, "", "\"t\"");
    const auto confirmed = get_catalog(s.client, s.settings, "us", &s.fetcher, test_now, 3600);
    ASSERT_TRUE(confirmed.not_modified);
    EXPECT_EQ(read_cache_entry(s.client, c.name)->fetched, test_now);
    EXPECT_EQ(read_cache_entry(s.client, c.name)->body, entry.body);
    EXPECT_TRUE(cache_digest_matches(s.client, c.name, s.read(c.name)));
}

TEST(KeptDigest, ANewAnswerIsKeptWithItsDigest) {
    KeptSetup s;
    const KindCase c = kind_cases()[2];
    s.fetcher.answer(s.url("eu/house/1234-horde/summary"), 200, c.text, "\"s\"");
    const auto result = get_house_summary(s.client, s.settings, "eu", "1234-horde", &s.fetcher, test_now, 0);
    ASSERT_TRUE(result.doc) << result.message;
    EXPECT_TRUE(cache_digest_matches(s.client, c.name, s.read(c.name)));
    // An answer that could not be kept leaves no digest behind either.
    KeptSetup failing;
    failing.fs.fail_from(test::FsOp::rename, 1);
    failing.fetcher.answer(failing.url("eu/house/1234-horde/summary"), 200, c.text, "\"s\"");
    ASSERT_TRUE(
        get_house_summary(failing.client, failing.settings, "eu", "1234-horde", &failing.fetcher, test_now, 0).doc);
    EXPECT_EQ(TempFolder::names_in_or_none(failing.temp.at("price-v2")), std::vector<std::string>{});
}

}  // namespace
}  // namespace lw
