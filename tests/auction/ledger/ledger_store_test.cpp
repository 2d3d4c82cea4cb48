/*
 * Runs the ledger's index and part stores through real files in a temporary folder. A test puts
 * Lua text or saved tables on disk, loads them back and compares the characters, message and
 * status that come out. The index comes first: it tells which characters exist and how many parts
 * each has, and the sale, purchase and unsold texts are then read from those parts. A bad
 * character number refuses the whole index, while other odd fields fall back to defaults. A new
 * LedgerWorld for each test, or each table case, keeps files from leaking between them.
 */
#include "auction/ledger/ledger_store.h"

#include <gtest/gtest.h>

#include "auction/ledger/entry_texts.h"
#include "core/text/number_text.h"
#include "tests/auction/ledger/ledger_world.h"

namespace lw {
namespace {

using test::LedgerWorld;

// A table on one line, keys in their order: {format=1,chars={{n=1,...}}}; list keys are left out.
std::string compact(const Value& v) {
    if (v.is_string()) return "\"" + v.to_string() + "\"";
    // Seventeen significant digits tell any two doubles apart, so a time such as 1700000200 is
    // compared in full.
    if (v.is_number()) return general_text(v.as_number(), 17);
    if (!v.is_table()) return "?";
    std::string out = "{";
    for (const Entry& e : v.as_table()->entries) {
        // A size of 1 means just the opening brace is there. Each entry adds at least one
        // character, so the comma goes before all but the first.
        if (out.size() > 1) out += ",";
        if (e.first.is_string()) out += e.first.to_string() + "=";
        out += compact(e.second);
    }
    return out + "}";
}

// The format is pasted in as raw Lua, so a caller can pass "1.5" or a quoted "'2'" as well as a
// whole number. The chars text must bring its own commas.
std::string index_text(const std::string& chars, const std::string& format = "1") {
    return "CorvaneHubData = { format = " + format + ", chars = { " + chars + " } }\n";
}

// The entry ends in a comma, so several can be joined by plain concatenation. Text in more must
// start with a comma of its own, and names are not escaped.
std::string char_text(int n, const std::string& name, int parts, const std::string& more = "") {
    return "{ n = " + std::to_string(n) + ", flavor = '_forever_', account = 'ACC', realm = 'Ash', character = '" +
           name + "', faction = 'Horde', seen = 7, parts = " + std::to_string(parts) + more + " },";
}

TEST(LedgerStore, NoIndexIsAnEmptyLedger) {
    LedgerWorld w;
    // The list starts with one character in it, so the test also proves that loading clears what
    // the caller passed in.
    std::vector<LedgerCharacter> characters{LedgerCharacter{}};
    StoreRead read;
    std::string message;
    EXPECT_TRUE(load_auction_ledger(w.store, characters, read, message));
    EXPECT_EQ(read.code, store_missing);
    EXPECT_TRUE(characters.empty());
    // None of the expected outcomes is -1, so a status that was never written would show.
    int status = -1;
    EXPECT_TRUE(read_auction_ledger(w.ledger, &status).empty());
    EXPECT_EQ(status, 1);
}

TEST(LedgerStore, FormatsAndRefusals) {
    struct Case {
        std::string text;
        bool loads;
        std::string message;
        int status;
    };
    const std::string newer = "Corvane Hub's auction ledger was written by a newer Corvane Hub; it was left as it is.";
    const std::string unplaced = "Corvane Hub's auction ledger has an entry it cannot place; it was left as it is.";
    // A numeric format above 1 counts as newer, even 1.5, while 0, a missing format or the string
    // '2' still loads. One entry without a usable number refuses the whole index, even when the
    // entry before it is fine.
    const std::vector<Case> cases{
        {index_text(char_text(1, "Bo", 0), "2"), false, newer, 3},
        {index_text(char_text(1, "Bo", 0), "1.5"), false, newer, 3},
        {index_text(char_text(1, "Bo", 0), "'2'"), true, "", 0},
        {index_text(char_text(1, "Bo", 0), "0"), true, "", 0},
        {"CorvaneHubData = { chars = { " + char_text(1, "Bo", 0) + " } }\n", true, "", 0},
        {index_text(char_text(1, "Bo", 0) + char_text(0, "Cy", 0)), false, unplaced, 3},
        {index_text(char_text(1, "Bo", 0) + "{ character = 'Cy' },"), false, unplaced, 3},
        {index_text("{ n = 1e300 },"), false, unplaced, 3},
        {index_text("{ n = 0.5 },"), false, unplaced, 3},
        {"CorvaneHubData = { format = 1, chars = 'x' }\n", true, "", 0},
        {"CorvaneHubData = 5\n", false, "Corvane Hub's auction ledger could not be read; it was left as it is.", 3},
        {"not lua at all", false, "Corvane Hub's auction ledger could not be read; it was left as it is.", 3},
    };
    for (const Case& c : cases) {
        LedgerWorld w;
        w.temp.write("data/auction-ledger.lua", c.text);
        std::vector<LedgerCharacter> characters;
        StoreRead read;
        std::string message;
        EXPECT_EQ(load_auction_ledger(w.store, characters, read, message), c.loads) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
        if (!c.loads) {
            EXPECT_TRUE(characters.empty());
        }
        int status = -1;
        const std::vector<AuctionCharacter> all = read_auction_ledger(w.ledger, &status);
        EXPECT_EQ(status, c.status) << c.text;
        if (!c.loads) {
            EXPECT_TRUE(all.empty());
        }
    }
}

// A character's number names its part stores, so two characters must never come to share one: a
// number is taken only when it is whole and every number up to it is a number of its own.
TEST(LedgerStore, OnlyWholeNumbersBelowTwoToThe53PlaceACharacter) {
    // The number is kept as Lua text, so the cases go through the parser and cover hex, exponents
    // and rounding as a real file would.
    struct Case {
        const char* n;
        bool placed;
    };
    // From 2^53 on, a double can no longer tell neighbouring whole numbers apart: 9007199254740993
    // becomes 9007199254740992, and two characters could end up with one number. 2^53 - 1 is
    // therefore the largest accepted. A quoted '1' is refused too, unlike a quoted format.
    const Case cases[] = {
        {"1", true},
        {"9007199254740991", true},  // 2^53 - 1
        {"0x1FFFFFFFFFFFFF", true},
        {"1.0", true},
        {"1.5", false},
        {"0.999", false},
        {"-1", false},
        {"0", false},
        {"-0", false},
        {"9007199254740992", false},  // 2^53
        {"9007199254740993", false},  // reads as 2^53
        {"9007199254740994", false},  // 2^53 + 2
        {"0x20000000000000", false},
        {"9.2233720368547758e18", false},
        {"1e300", false},
        {"1e999", false},
        {"-1e999", false},
        {"nan", false},
        {"-nan", false},
        {"inf", false},
        {"'nan'", false},
        {"'1'", false},
    };
    const std::string unplaced = "Corvane Hub's auction ledger has an entry it cannot place; it was left as it is.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LedgerWorld w;
        w.temp.write("data/auction-ledger.lua", index_text(std::string("{ n = ") + c.n + ", character = 'Bo' },"));
        std::vector<LedgerCharacter> characters;
        StoreRead read;
        std::string message;
        EXPECT_EQ(load_auction_ledger(w.store, characters, read, message), c.placed);
        // The refusals expect the "cannot place" message, not "could not be read": the file itself
        // parses even with nan or inf in it, and the number is what gets turned down.
        EXPECT_EQ(message, c.placed ? "" : unplaced);
        EXPECT_EQ(characters.size(), c.placed ? 1u : 0u);
    }
}

TEST(LedgerStore, TwoCharactersWithOneNumberAreNotPlaced) {
    LedgerWorld w;
    // The two entries numbered 1 have a 2 between them, so comparing each entry with its neighbour
    // would not be enough to find the duplicate.
    w.temp.write("data/auction-ledger.lua",
                 index_text(char_text(1, "Bo", 0) + char_text(2, "Cy", 0) + char_text(1, "Di", 0)));
    std::vector<LedgerCharacter> characters;
    StoreRead read;
    std::string message;
    EXPECT_FALSE(load_auction_ledger(w.store, characters, read, message));
    EXPECT_EQ(message, "Corvane Hub's auction ledger has an entry it cannot place; it was left as it is.");
    EXPECT_TRUE(characters.empty());
}

TEST(LedgerStore, FieldsAreReadLeniently) {
    LedgerWorld w;
    w.temp.write("data/auction-ledger.lua",
                 index_text("{ n = 3, flavor = 5, seen = 'x', parts = 2000000, sold = -4.5, bought = 1e30,"
                            " listed = { 'a', 5, 'b', {} } }, 'skipped', { n = 2, parts = -3, unsold = 7 },"));
    const std::vector<LedgerCharacter> characters = w.index();
    // The bare string between the two tables is passed over without refusing the index, whereas a
    // table without a number would refuse it. The file's order is kept, so 3 comes before 2.
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].n, 3);
    EXPECT_EQ(characters[0].id.flavor, "");
    EXPECT_EQ(characters[0].seen, 0);
    // Counts are bounded rather than refused: 2,000,000 parts become 1,000,000 and -3 becomes 0.
    // The sold figure -4.5 is cut towards zero to -4, and 1e30 stops at the largest 64-bit value.
    EXPECT_EQ(characters[0].parts, 1'000'000u);
    EXPECT_EQ(characters[0].sold, -4);
    EXPECT_EQ(characters[0].bought, INT64_MAX);
    EXPECT_EQ(characters[0].listed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(characters[1].n, 2);
    EXPECT_EQ(characters[1].parts, 0u);
    EXPECT_EQ(characters[1].unsold, 7);
}

TEST(LedgerStore, TheIndexIsWrittenInItsKeyOrderAndReadsBack) {
    LedgerWorld w;
    LedgerCharacter c;
    c.n = 1;
    c.id.flavor = "_forever_";
    c.id.account = "ACC";
    c.id.realm = "Stormrage";
    c.id.name = "Mira";
    c.faction = "Horde";
    c.seen = 1700000200;
    c.parts = 1;
    c.listed = {"1700000150,2840,10,55,0,0,0,,Copper Bar"};
    c.sold = 1;
    c.bought = 2;
    c.unsold = 3;
    LedgerCharacter d = c;
    d.n = 7;
    // The second character has an empty realm and an empty list, to show that both are still
    // written, as realm="" and listed={}, and not left out.
    d.id.realm = "";
    d.listed.clear();
    const std::vector<LedgerCharacter> both{c, d};
    EXPECT_EQ(compact(ledger_table({c, d})),
              "{format=1,chars={{n=1,flavor=\"_forever_\",account=\"ACC\",realm=\"Stormrage\","
              "character=\"Mira\",faction=\"Horde\",seen=1700000200,parts=1,sold=1,bought=2,"
              "unsold=3,listed={\"1700000150,2840,10,55,0,0,0,,Copper Bar\"}},{n=7,flavor=\"_forever_\","
              "account=\"ACC\",realm=\"\",character=\"Mira\",faction=\"Horde\",seen=1700000200,parts=1,"
              "sold=1,bought=2,unsold=3,listed={}}}}");
    // List keys run 1, 2, 3 ...
    const Value index = ledger_table(both);
    // The result points into index, so index has to be a named table that outlives it.
    const Value* chars = table_field_table(index, "chars");
    ASSERT_NE(chars, nullptr);
    // compact leaves list keys out, so the key is checked here: the entry at position 1 carries
    // key 2.
    EXPECT_EQ(chars->as_table()->entries[1].first.as_number(), 2);
    ASSERT_EQ(w.store.save(ledger_index_name, ledger_table(both), true).code, 0);
    EXPECT_EQ(w.index(), both);
}

TEST(LedgerStore, PartNames) {
    // Both numbers are written without padding. The letters between them keep names apart: with
    // digits alone, character 1 part 23 and character 12 part 3 would both end in 123.
    EXPECT_EQ(ledger_part_name(3, 0), "auction-ledger-c3-p0");
    EXPECT_EQ(ledger_part_name(12, 105), "auction-ledger-c12-p105");
}

TEST(LedgerStore, TextListsTakeTheirRange) {
    const std::vector<std::string> texts{"a", "b", "c"};
    // Positions count from 0, so a range from 1 starts at "b". An end beyond the list is cut to
    // its size, and a start beyond it gives an empty table.
    EXPECT_EQ(compact(text_list_table(texts, 1, 3)), "{\"b\",\"c\"}");
    EXPECT_EQ(compact(text_list_table(texts, 2, 99)), "{\"c\"}");
    EXPECT_EQ(compact(text_list_table(texts, 5, 9)), "{}");
}

TEST(LedgerStore, PartsHoldTheirShareOfEachKind) {
    // 45,000 sales and 10 purchases in parts of 20,000: part 2 holds sales 40,000 to 44,999 only.
    LedgerWorld w;
    LedgerTexts texts;
    // Each text begins with a different number, so a text that lands in the wrong part or position
    // is noticed.
    for (int i = 0; i < 45'000; ++i)
        texts[0].push_back(std::to_string(1'000'000 + i) + ",1,1,1,1,,,,");
    for (int i = 0; i < 10; ++i)
        texts[1].push_back(std::to_string(2'000'000 + i) + ",1,1,1,,,,");
    LedgerCharacter c;
    c.n = 4;
    // 45,000 sales at 20,000 to a part need three parts. The same part number cuts each kind
    // separately, so the 10 purchases fit wholly into part 0.
    for (std::uint64_t part = 0; part < 3; ++part)
        ASSERT_EQ(save_ledger_part(w.store, c, texts, part, ledger_entries_per_part, true).code, 0);
    EXPECT_EQ(w.part_texts(4, 0, "sold").size(), 20'000u);
    EXPECT_EQ(w.part_texts(4, 0, "bought"), texts[1]);
    EXPECT_EQ(w.part_texts(4, 2, "sold").front(), texts[0][40'000]);
    EXPECT_EQ(w.part_texts(4, 2, "sold").size(), 5'000u);
    EXPECT_TRUE(w.part_texts(4, 2, "bought").empty());
    EXPECT_TRUE(w.part_texts(4, 2, "unsold").empty());
    const std::string part2 = compact(w.store.load("auction-ledger-c4-p2").table);
    // The middle holds 5,000 texts, so just the first 17 and last 23 characters are compared. They
    // show the key order and that kinds with no texts are still written as empty lists.
    EXPECT_EQ(part2.substr(0, 17), "{format=1,sold={\"");
    EXPECT_EQ(part2.substr(part2.size() - 23), "\"},bought={},unsold={}}");
    // The part count is set on the character before reading back. The three parts must then join
    // in order to equal the original lists.
    c.parts = 3;
    LedgerTexts back;
    ASSERT_TRUE(read_ledger_parts(w.store, c, back));
    EXPECT_EQ(back, texts);
}

TEST(LedgerStore, ANewPartReplacesOnlyALeftOverFile) {
    LedgerWorld w;
    LedgerCharacter c;
    c.n = 1;
    LedgerTexts texts;
    texts[0] = {"5,1,1,1,1,,,,"};
    // Left by a merge whose index was never written.
    w.temp.write("data/auction-ledger-c1-p0.lua", "CorvaneHubData = { format = 1, sold = { 'old' } }\n");
    EXPECT_EQ(save_ledger_part(w.store, c, texts, 0, 4, true).code, 0);
    EXPECT_EQ(w.part_texts(1, 0, "sold"), texts[0]);
    // A part that cannot be read is never overwritten.
    w.temp.write("data/auction-ledger-c1-p1.lua", "damaged {");
    // With 4 entries to a part, part 1 would start at entry 4 and have nothing to hold here. The
    // save must still report 3, because the file already there cannot be read.
    EXPECT_EQ(save_ledger_part(w.store, c, texts, 1, 4, true).code, 3);
    EXPECT_EQ(test::TempFolder::read(w.store_path("auction-ledger-c1-p1")), "damaged {");
}

TEST(LedgerStore, ReadingTheLedgerSkipsWhatDoesNotParseAndKeepsWhatItCan) {
    LedgerWorld w;
    // The index promises two parts for Bo, but just part 0 is written. Cy's single part is present
    // and mixes good texts with bad ones.
    w.temp.write(
        "data/auction-ledger.lua",
        index_text(char_text(1, "Bo", 2, ", listed = { '9,1,2,3,0,0,0,,Ore', 'bad', 5 }") + char_text(2, "Cy", 1)));
    w.temp.write("data/auction-ledger-c1-p0.lua",
                 "CorvaneHubData = { format = 1, sold = { '5,1,1,1,1,,,,' } }\n");  // part 1 is missing
    w.temp.write("data/auction-ledger-c2-p0.lua",
                 "CorvaneHubData = { format = 1, sold = { '6,2,1,10,9,B,a,,Ore', 'x', 12, '0,1,1' },"
                 " bought = 'no', unsold = { '8,3,1,5,c,15,,Bar' } }\n");
    int status = -1;
    const std::vector<AuctionCharacter> all = read_auction_ledger(w.ledger, &status);
    EXPECT_EQ(status, 3);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id.name, "Bo");
    ASSERT_EQ(all[0].listed.size(), 1u);
    EXPECT_EQ(all[0].listed[0].name, "Ore");
    // Part 0 holds a good sale, yet none is returned: one missing part drops the character's part
    // texts as a whole. The listed texts survive because they stand in the index.
    EXPECT_TRUE(all[0].sold.empty());
    EXPECT_EQ(all[1].id.name, "Cy");
    EXPECT_EQ(all[1].faction, "Horde");
    EXPECT_EQ(all[1].seen, 7);
    ASSERT_EQ(all[1].sold.size(), 1u);
    EXPECT_EQ(all[1].sold[0].net, 9);
    EXPECT_TRUE(all[1].bought.empty());
    ASSERT_EQ(all[1].unsold.size(), 1u);
    // The text '8,3,1,5,c,15,,Bar' has no 2 in it. The kind comes from the list the text stood in,
    // with sold as 0, bought as 1 and unsold as 2.
    EXPECT_EQ(all[1].unsold[0].kind, 2);
    EXPECT_EQ(all[1].unsold[0].reason, "c");
    EXPECT_EQ(all[1].unsold[0].deposit, 15);
}

}  // namespace
}  // namespace lw
