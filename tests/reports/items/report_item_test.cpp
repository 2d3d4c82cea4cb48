// Report items: only the allowed keys leave, in the order of the list, with the player reduced to
// faction and level, the credit cleaned, and the account name masked everywhere.

#include <gtest/gtest.h>

#include <string>

#include "core/json/json.h"
#include "reports/items/report_item.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::A;
using test::T;

// Builds only the description of a saved file; nothing is written to disk. The account is the text
// that gets masked and the flavor becomes the item's flavor text, so tests vary just these two.
SavedVarsFile forever_file(const std::string& account = "ACCTFOREVER") {
    SavedVarsFile file;
    file.folder = "/games/World of Warcraft/_forever_";
    file.flavor = Flavor::forever;
    file.account = account;
    return file;
}

TEST(ReportItem, KeepsOnlyTheAllowedKeysInTheOrderOfTheList) {
    struct Case {
        const char* what;
        Value report;
        const char* json;
    };
    // The expected texts show the build order: allowed keys in list order, then the file's install
    // id if the report has none, then type, player and credit. In the first case zone, character
    // and realm are dropped, and id, kind, note come out in that order although the file has note
    // first.
    const Case cases[] = {
        {"foreign keys dropped, list order whatever the file's order",
         T({{"zone", "Elwynn"}, {"note", "hi"}, {"id", "r1"}, {"character", "Aldra"}, {"kind", "bug"}, {"realm", "M"}}),
         R"({"id":"r1","kind":"bug","note":"hi","installId":"inst01","type":"report"})"},
        {"an own install id keeps its place", T({{"installId", "own123"}, {"id", "r1"}, {"schema", 2}}),
         R"({"id":"r1","schema":2,"installId":"own123","type":"report"})"},
        {"a type of its own is replaced and goes after the copied keys", T({{"type", "x"}, {"id", "r1"}}),
         R"({"id":"r1","installId":"inst01","type":"report"})"},
        {"player reduced to faction and level, moved to the end",
         T({{"player", T({{"name", "Aldra"}, {"class", "MAGE"}, {"level", 60}, {"faction", "Horde"}})},
            {"id", "r1"},
            {"where", "Orgrimmar"}}),
         R"({"id":"r1","where":"Orgrimmar","installId":"inst01","type":"report","player":{"faction":"Horde","level":60}})"},
        {"a player with only a name disappears", T({{"id", "r1"}, {"player", T({{"name", "Aldra"}})}}),
         R"({"id":"r1","installId":"inst01","type":"report"})"},
        {"a player that is no table disappears", T({{"id", "r1"}, {"player", "Aldra"}}),
         R"({"id":"r1","installId":"inst01","type":"report"})"},
        {"credit after the player", T({{"credit", "Bob"}, {"player", T({{"level", 3}})}, {"id", "r1"}}),
         R"({"id":"r1","installId":"inst01","type":"report","player":{"level":3},"credit":"Bob"})"},
        {"numbers, booleans, arrays and number keys as they are",
         T({{"id", "r1"},
            {"breadcrumb", A({"a", 2.5, true})},
            {"settings", T({{1, "one"}, {"share", false}})},
            {"step", -3}}),
         R"({"id":"r1","step":-3,"settings":{"1":"one","share":false},"breadcrumb":["a",2.5,true],"installId":"inst01","type":"report"})"},
    };
    // The file's install id is inst01 in each case, so own123 in a result can only come from the
    // report itself.
    for (const Case& c : cases) {
        const ReportItem item = make_report_item(c.report, "inst01", forever_file());
        EXPECT_EQ(item.json, c.json) << c.what;
        EXPECT_TRUE(item.is_report);
        EXPECT_EQ(item.key, "r1") << c.what;
        EXPECT_EQ(item.flavor, "forever");
        // Only errors carry a count of occurrences; a report leaves it at zero.
        EXPECT_EQ(item.count, 0);
        // The text is JSON the server can read.
        EXPECT_TRUE(parse_json(item.json).has_value()) << c.what;
    }
}

TEST(ReportItem, TakesItsInstallIdFromItselfOrFromTheFile) {
    EXPECT_EQ(make_report_item(T({{"id", "r1"}, {"installId", "own123"}}), "inst01", forever_file()).install_id,
              "own123");
    // An empty string or a number is no usable install id, so the file's own is taken instead.
    EXPECT_EQ(make_report_item(T({{"id", "r1"}, {"installId", ""}}), "inst01", forever_file()).install_id, "inst01");
    EXPECT_EQ(make_report_item(T({{"id", "r1"}, {"installId", 7}}), "inst01", forever_file()).install_id, "inst01");
    SavedVarsFile era = forever_file();
    era.flavor = Flavor::classic_era;
    // The flavor is a short text of its own, "era", and not the enumerator's name classic_era.
    EXPECT_EQ(make_report_item(T({{"id", "r1"}}), "inst01", era).flavor, "era");
}

TEST(ReportItem, CleansTheCreditLine) {
    // 26 small letters, 26 capitals and 8 digits make 60 characters. A cut at 40 therefore keeps
    // the small letters and the capitals up to N.
    const std::string sixty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
    ASSERT_EQ(sixty.size(), 60u);
    struct Case {
        Value credit;
        // No value means that the credit is left out altogether, which differs from an empty
        // string.
        std::optional<std::string> kept;
    };
    // Blanks at the ends go before the cut, so the first case still keeps 40 letters. Control
    // characters, direction marks and bytes that are not UTF-8 are removed, and what is then only
    // blanks counts as no credit. The "Bo" literal is split because a hex escape would otherwise
    // take the following b as one of its digits.
    const Case cases[] = {
        {Value(" " + sixty + "\n"), sixty.substr(0, 40)},
        {Value(" \t\x01\x7f\xE2\x80\x8E\xE2\x80\xAE\xE2\x81\xA6 "), std::nullopt},
        {Value("Bo\xFF"
               "b"),
         std::string("Bob")},
        {Value("  Zoë the Brave  "), std::string("Zoë the Brave")},
        // 40 characters, not bytes: a two-byte letter counts once.
        {Value(std::string(39, 'a') + "é" + "tail"), std::string(39, 'a') + "é"},
        // A cut that ends in a blank drops it.
        {Value(std::string(39, 'a') + " b"), std::string(39, 'a')},
        {Value(12), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8_clean_text(c.credit), c.kept) << c.credit.to_string();

    // A credit with nothing left after cleaning must not leave an empty "credit" key behind.
    const ReportItem item = make_report_item(T({{"id", "r1"}, {"credit", "\x01\x02"}}), "inst01", forever_file());
    EXPECT_EQ(item.json, R"({"id":"r1","installId":"inst01","type":"report"})");
}

TEST(ReportItem, MasksTheAccountNameInEveryStringAndKeyAtEveryDepth) {
    // Matching minds the case, and names that touch are each replaced.
    EXPECT_EQ(mask_account_name("ABC and ABCABC, abc stays", "ABC"), "<account> and <account><account>, abc stays");
    // The search runs from left to right without overlaps: the first three letters are replaced
    // and the fourth stays.
    EXPECT_EQ(mask_account_name("aaaa", "aaa"), "<account>a");
    // The marker itself is never searched again.
    EXPECT_EQ(mask_account_name("xaccountx", "account"), "x<account>x");
    // A name of two letters would match inside ordinary words, so it is not masked; the three
    // letters of ABC above are.
    EXPECT_EQ(mask_account_name("AB is short", "AB"), "AB is short");
    EXPECT_EQ(mask_account_name("nothing", ""), "nothing");

    // Twenty tables are wrapped around the text, each under a key that holds the account name, so
    // masking has to reach keys and strings at each level.
    Value deep = Value("bottom ACCTFOREVER");
    for (int level = 0; level < 20; ++level)
        deep = T({{"ACCTFOREVER" + std::to_string(level), deep}});
    const Value report = T({{"id", "r-ACCTFOREVER-1"},
                            {"note", "WTF/Account/ACCTFOREVER/SavedVariables"},
                            {"questLog", A({"acctforever stays", T({{"ACCTFOREVER", 1}})})},
                            {"route", deep},
                            {"installId", "ACCTFOREVER"}});
    const ReportItem item = make_report_item(report, "inst01", forever_file());
    // One search over the finished text covers the id, the note, the nested keys and the install
    // id together.
    EXPECT_EQ(item.json.find("ACCTFOREVER"), std::string::npos) << item.json;
    EXPECT_NE(item.json.find("acctforever stays"), std::string::npos);
    EXPECT_NE(item.json.find("\"bottom <account>\""), std::string::npos);
    // Two ids are kept: sent_id is the masked one that the server sees, key is the one that finds
    // the report in the file again.
    EXPECT_EQ(item.sent_id, "r-<account>-1");
    EXPECT_EQ(item.key, "r-ACCTFOREVER-1") << "the Hub's own record keeps the id as the file has it";

    // A two-letter account name masks nothing.
    const ReportItem short_name =
        make_report_item(T({{"id", "r1"}, {"note", "XY here"}}), "inst01", forever_file("XY"));
    EXPECT_NE(short_name.json.find("XY here"), std::string::npos);
}

TEST(ReportItem, SurvivesHugeAndDeepValues) {
    Value deep = Value("end");
    // Each turn puts one more array around the value, 199 in all.
    for (int level = 0; level < 199; ++level)
        deep = A({deep});
    const std::string huge(1'048'576, 'x');
    const ReportItem item =
        make_report_item(T({{"id", "r1"}, {"breadcrumb", deep}, {"note", huge}}), "inst01", forever_file());
    // The item comes back longer than the limit, uncut, so whoever builds a batch must check the
    // size.
    EXPECT_GT(item.json.size(), report_item_max_bytes);
    // Deeper than the writer goes, values become null; the text stays one JSON value.
    EXPECT_NE(item.json.find("null"), std::string::npos);
    // Without the huge note both ends of the text can be compared: the arrays are closed again and
    // the keys after them still follow.
    const ReportItem nested = make_report_item(T({{"id", "r1"}, {"breadcrumb", deep}}), "inst01", forever_file());
    EXPECT_TRUE(nested.json.starts_with(R"({"id":"r1","breadcrumb":[[[)")) << nested.json.substr(0, 40);
    EXPECT_TRUE(nested.json.ends_with(R"(]]],"installId":"inst01","type":"report"})"));
}

TEST(ErrorItem, IsKeyedByItsSignatureOrItsTableKey) {
    struct Case {
        Value key;
        Value record;
        std::string item_key;
        double count;
        const char* json;
    };
    // A non-empty sig in the record wins over the table key: "k" with sig S1 gives inst01:S1. An
    // empty one falls back to the key, and the number 42 becomes text. A sig taken from the key is
    // added after the copied keys. A count that is missing or no number counts as 1, while the
    // JSON still carries "many" as the file has it.
    const Case cases[] = {
        {Value("Frame.lua:12"), T({{"msg", "boom"}, {"count", 3}, {"player", "Aldra"}}), "inst01:Frame.lua:12", 3,
         R"({"count":3,"msg":"boom","sig":"Frame.lua:12","type":"error","id":"e-inst01-Frame.lua:12","installId":"inst01"})"},
        {Value("k"), T({{"last", 9}, {"sig", "S1"}, {"count", "many"}}), "inst01:S1", 1,
         R"({"sig":"S1","count":"many","last":9,"type":"error","id":"e-inst01-S1","installId":"inst01"})"},
        {Value(42), T({{"sig", ""}}), "inst01:42", 1,
         R"({"sig":"42","type":"error","id":"e-inst01-42","installId":"inst01"})"},
    };
    for (const Case& c : cases) {
        const ReportItem item = make_error_item(c.key, c.record, "inst01", forever_file());
        EXPECT_FALSE(item.is_report);
        EXPECT_EQ(item.key, c.item_key);
        EXPECT_EQ(item.count, c.count);
        EXPECT_EQ(item.json, c.json);
        // An error has its install id inside its key and its JSON, so these two fields stay empty.
        EXPECT_TRUE(item.install_id.empty());
        EXPECT_TRUE(item.flavor.empty());
    }
}

TEST(ReportBody, HasItsFixedHeadAndOneCommaBetweenItems) {
    ReportItem a;
    a.json = R"({"id":"a"})";
    ReportItem b;
    b.json = R"({"id":"b"})";
    const std::string head = R"({"schema":1,"sender":"corvane-hub/0.9.0","items":[)";
    ASSERT_EQ(head.size(), 50u);
    EXPECT_EQ(report_body({a}), head + a.json + "]}");
    EXPECT_EQ(report_body({a, b}), head + a.json + "," + b.json + "]}");
    // The computed size must match the real body to the byte. Two items of 10 bytes give 50 + 10 +
    // 1 + 10 + 2 = 73.
    EXPECT_EQ(report_body({a, b}).size(), report_body_size(2, a.json.size() + b.json.size()));
    // With no items there is no comma to count: 50 + 2 = 52.
    EXPECT_EQ(report_body({}).size(), report_body_size(0, 0));
    EXPECT_TRUE(parse_json(report_body({a, b})).has_value());
}

TEST(ReportBody, KeepsTheEntryOrderOfEveryObject) {
    EXPECT_EQ(item_json_text(T({{"b", 1}, {"a", T({{"z", 1}, {"y", 2}})}})), R"({"b":1,"a":{"z":1,"y":2}})");
    // An empty table could be a list or an object; it is written as a list.
    EXPECT_EQ(item_json_text(T({})), "[]");
    // Keys that run from 1 without gaps make a list in key order, whatever the order of the
    // entries.
    EXPECT_EQ(item_json_text(T({{2, "b"}, {1, "a"}})), R"(["a","b"])");
    EXPECT_EQ(item_json_text(Value("q\"\n")), R"("q\"\n")");
}

TEST(EraseTableKey, RemovesEveryEntryOfThatStringKeyOnly) {
    Value table = T({{"a", 1}, {1, "n"}, {"b", 2}});
    // Entries are a plain list, so the same key can stand in it twice; both must go.
    table.as_table()->entries.emplace_back(Value("a"), Value(3));
    erase_table_key(*table.as_table(), "a");
    EXPECT_EQ(item_json_text(table), R"({"1":"n","b":2})");
    // The number key 1 is written as "1" in JSON but is not the string key "1", so nothing is
    // removed.
    erase_table_key(*table.as_table(), "1");
    EXPECT_EQ(item_json_text(table), R"({"1":"n","b":2})");
}

}  // namespace
}  // namespace lw
