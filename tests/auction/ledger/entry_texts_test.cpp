/*
 * Pins down the comma-separated text form of sales, purchases, unsold auctions and listings, in
 * which the kind decides the order of the fields. Texts are parsed and compared as whole records,
 * and records are printed and compared as whole texts, so a value that lands in the wrong field
 * shows up in either direction. Reading forgives missing, surplus and malformed fields as long as
 * the time is good, while writing gives one canonical form. Numbers, limits, escapes and cuts are
 * tested alone, and the round trips near the end combine them.
 */
#include "auction/ledger/entry_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lw {
namespace {

// Sets nothing but the time. Tests that expect zeros and empty texts rely on the defaults of the
// other members.
ListedEntry listing(double time) {
    ListedEntry l;
    l.time = time;
    return l;
}

// The kind is a plain number, so a test can also ask for one that does not exist, such as 3.
LedgerEntry entry(std::int32_t kind, double time) {
    LedgerEntry e;
    e.kind = kind;
    e.time = time;
    return e;
}

TEST(EntryTexts, EveryFieldOfASaleHasItsPlace) {
    // The link holds a bare | here, which reading accepts as it stands. Writing turns it into %7c,
    // so the text read and the text written differ.
    const ParsedEntry p = parse_entry_text(entry_sold, "1700000050,2840,20,1000,950,Buyer,a,|Hitem:2840|h,Copper Bar");
    ASSERT_TRUE(p.valid);
    LedgerEntry want = entry(entry_sold, 1700000050);
    want.item_id = 2840;
    want.quantity = 20;
    want.gross = 1000;
    want.net = 950;
    want.counterparty = "Buyer";
    want.source = "a";
    want.link = "|Hitem:2840|h";
    want.name = "Copper Bar";
    EXPECT_EQ(p.entry, want);
    EXPECT_EQ(entry_text(want), "1700000050,2840,20,1000,950,Buyer,a,%7cHitem:2840%7ch,Copper Bar");
}

TEST(EntryTexts, EveryFieldOfAPurchaseHasItsPlace) {
    // A purchase has no net, so its fifth field is already the counterparty. The ninth field,
    // extra, lies beyond the eight of this kind: it is dropped without making the entry invalid
    // and is absent from the text written back.
    const ParsedEntry p = parse_entry_text(entry_bought, "1699990000,2770,20,600,Seller,m,lnk,Copper Ore,extra");
    ASSERT_TRUE(p.valid);
    LedgerEntry want = entry(entry_bought, 1699990000);
    want.item_id = 2770;
    want.quantity = 20;
    want.gross = 600;
    want.counterparty = "Seller";
    want.source = "m";
    want.link = "lnk";
    want.name = "Copper Ore";
    EXPECT_EQ(p.entry, want);
    EXPECT_EQ(entry_text(want), "1699990000,2770,20,600,Seller,m,lnk,Copper Ore");
}

TEST(EntryTexts, EveryFieldOfAnUnsoldAuctionHasItsPlace) {
    // The fifth and sixth fields are the reason and the deposit here, where a sale has its net and
    // its counterparty.
    const ParsedEntry p = parse_entry_text(entry_unsold, "1699995000,2840,5,300,c,1500,lnk,Copper Bar");
    ASSERT_TRUE(p.valid);
    LedgerEntry want = entry(entry_unsold, 1699995000);
    want.item_id = 2840;
    want.quantity = 5;
    want.gross = 300;
    want.reason = "c";
    want.deposit = 1500;
    want.link = "lnk";
    want.name = "Copper Bar";
    EXPECT_EQ(p.entry, want);
    EXPECT_EQ(entry_text(want), "1699995000,2840,5,300,c,1500,lnk,Copper Bar");
}

TEST(EntryTexts, EveryFieldOfAListingHasItsPlace) {
    const ParsedListing p = parse_listed_text("1700000150,2840,10,55,4,5,6,seven,Copper Bar");
    ASSERT_TRUE(p.valid);
    // Filled by position, so a change in the order of the members of ListedEntry changes what this
    // record means. 55 is the price.
    const ListedEntry want{1700000150, 2840, 10, 55, 4, 5, 6, "seven", "Copper Bar"};
    EXPECT_EQ(p.listing, want);
    EXPECT_EQ(listed_text(want), "1700000150,2840,10,55,4,5,6,seven,Copper Bar");
}

TEST(EntryTexts, FieldsAKindDoesNotHaveStayEmpty) {
    // Written texts: 9 fields for a sale and a listing, 8 for the others, no comma at the end.
    EXPECT_EQ(entry_text(entry(entry_sold, 5)), "5,0,0,0,0,,,,");
    EXPECT_EQ(entry_text(entry(entry_bought, 5)), "5,0,0,0,,,,");
    EXPECT_EQ(entry_text(entry(entry_unsold, 5)), "5,0,0,0,,0,,");
    EXPECT_EQ(listed_text(listing(5)), "5,0,0,0,0,0,0,,");
    // Members that the kind does not write are ignored, not refused: the purchase shows none of
    // the three, and the same record as an unsold auction shows the reason and the deposit but
    // still not the net of 7.
    LedgerEntry all = entry(entry_bought, 5);
    all.net = 7;
    all.deposit = 8;
    all.reason = "c";
    EXPECT_EQ(entry_text(all), "5,0,0,0,,,,");
    all.kind = entry_unsold;
    EXPECT_EQ(entry_text(all), "5,0,0,0,c,8,,");
    // A kind without a field order gives an empty text, and parsing refuses an empty text.
    EXPECT_EQ(entry_text(entry(3, 5)), "");
}

TEST(EntryTexts, AShortSaleIsValidWithItsTextsEmpty) {
    // The text stops after gross, so net reads as 0 and the texts as empty. Only the time is
    // required, as the single field 17 shows at the end.
    const ParsedEntry p = parse_entry_text(entry_sold, "17,1,2,3");
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.entry.gross, 3);
    EXPECT_EQ(p.entry.net, 0);
    EXPECT_EQ(p.entry.counterparty, "");
    EXPECT_EQ(p.entry.name, "");
    EXPECT_TRUE(parse_entry_text(entry_sold, "17").valid);
}

TEST(EntryTexts, RefusedForms) {
    struct Case {
        std::int32_t kind;
        std::string text;
    };
    // Apart from the last two cases, with unknown kinds, the time alone is at fault: it must be
    // all digits, above 0 and at most fifteen digits long. The sixteen digits of 1234567890123456
    // are refused just like 00000.
    const std::vector<Case> refused{
        {entry_sold, "0,1,2,3"},       {entry_sold, ",1,2,3"},  {entry_sold, "17a,1,2,3"},
        {entry_sold, "+17,1,2,3"},     {entry_sold, "-17,1,2"}, {entry_sold, " 17,1,2,3"},
        {entry_sold, "1.5,1,2,3"},     {entry_sold, ""},        {entry_bought, "1234567890123456,1"},
        {entry_unsold, "00000,1,2,3"}, {3, "17,1,2,3"},         {-1, "17,1,2,3"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(parse_entry_text(c.kind, c.text).valid) << c.kind << " " << c.text;
    // 1e5 would pass a floating-point parser, but the time of a listing takes digits only as well.
    for (const std::string text : {"0,1,2,3", "x", "", "1e5,1"})
        EXPECT_FALSE(parse_listed_text(text).valid) << text;
}

TEST(EntryTexts, NumberFields) {
    struct Case {
        std::string field;
        std::int64_t value;
    };
    // A field reads whole or not at all: 5x gives 0, not 5. Leading zeros are accepted, signs and
    // spaces are not, and a sixteenth digit gives 0 instead of an error or a clipped number.
    const std::vector<Case> cases{
        {"0005", 5},
        {"999999999999999", 999'999'999'999'999},
        {"1000000000000000", 0},
        {"-5", 0},
        {"+5", 0},
        {" 5", 0},
        {"5 ", 0},
        {"", 0},
        {"5x", 0},
        {"0", 0},
        {"12", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ledger_number_field(c.field), c.value) << "'" << c.field << "'";
        // Puts the field where a sale has its gross. A bad number there costs only its own value
        // and the entry stays valid, whereas a bad time refuses the whole entry.
        const ParsedEntry p = parse_entry_text(entry_sold, "9,1,2," + c.field);
        EXPECT_TRUE(p.valid);
        EXPECT_EQ(p.entry.gross, c.value) << c.field;
    }
}

TEST(EntryTexts, MoneyLimits) {
    // Sixteen digits never read as a number, so the limit is a rule of records, not of texts.
    for (const auto& [gross, valid] : std::vector<std::pair<std::int64_t, bool>>{
             {ledger_money_max, true}, {ledger_money_max + 1, false}, {0, true}}) {
        for (const std::int32_t kind : {entry_sold, entry_bought, entry_unsold}) {
            // One money field at a time carries the value while the others are 0, so each limit is
            // tested alone. The limit is inclusive, and it holds for net and deposit even in kinds
            // whose text leaves them out.
            LedgerEntry e = entry(kind, 9);
            e.gross = gross;
            EXPECT_EQ(is_valid_entry(e), valid) << gross;
            e.gross = 0;
            e.net = gross;
            EXPECT_EQ(is_valid_entry(e), valid) << gross;
            e.net = 0;
            e.deposit = gross;
            EXPECT_EQ(is_valid_entry(e), valid) << gross;
        }
        ListedEntry l = listing(9);
        l.price = gross;
        EXPECT_EQ(is_valid_listing(l), valid);
        l.price = 0;
        // number4 and number6 share the limit of the price. Each is set back to 0 so that number5
        // is alone when it exceeds that limit.
        l.number4 = gross;
        EXPECT_EQ(is_valid_listing(l), valid);
        l.number4 = 0;
        l.number6 = gross;
        EXPECT_EQ(is_valid_listing(l), valid);
        l.number6 = 0;
        l.number5 = gross;
        EXPECT_TRUE(is_valid_listing(l));  // number5 has no limit
    }
    // The time must be above 0. A time of -3 cannot come from a text, where the minus sign already
    // spoils the field, so this rule matters for records built in code.
    EXPECT_FALSE(is_valid_entry(entry(entry_sold, 0)));
    EXPECT_FALSE(is_valid_entry(entry(entry_sold, -3)));
    EXPECT_FALSE(is_valid_listing(listing(0)));
}

TEST(EntryTexts, Escapes) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // Separators, the percent sign and control bytes become % and two lower-case hex digits: a
    // comma is byte 44, hence %2c. The bytes of Ö are left alone. The zero byte is built with a
    // length because a literal would end at it.
    const std::vector<Case> cases{
        {"a,b", "a%2cb"},
        {"50%", "50%25"},
        {"a\tb", "a%09b"},
        {"x;y|z", "x%3by%7cz"},
        {std::string("\x7f"), "%7f"},
        {std::string(1, '\0'), "%00"},
        {"\n\x1f", "%0a%1f"},
        {"Ölbrand", "Ölbrand"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape_ledger_text(c.text), c.escaped) << c.text;
        EXPECT_EQ(unescaped_field({c.escaped}, 0), c.text) << c.escaped;
    }
}

TEST(EntryTexts, UnescapingTakesBothCasesAndLeavesLonePercentSigns) {
    // A percent sign starts an escape only if two hex digits follow. In %%41 the first is followed
    // by %4 and stays as it is, then reading goes on at the second, which gives A.
    const std::vector<std::string_view> fields{"%4A%4a", "100%", "%4", "%4g", "%%41", "%zz", "%"};
    const std::vector<std::string> want{"JJ", "100%", "%4", "%4g", "%A", "%zz", "%"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(unescaped_field(fields, i), want[i]) << fields[i];
    // An index past the last field gives an empty text instead of reading out of range.
    EXPECT_EQ(unescaped_field(fields, fields.size()), "");
}

TEST(EntryTexts, LongTextsAreCutAt120BytesBeforeEscaping) {
    // The limit counts raw bytes: 200 commas are cut to 120, and each then takes three bytes,
    // which makes 360. A cut after escaping would keep only 40 commas and could split an escape in
    // other texts.
    const std::string name(200, ',');
    const std::string written = escape_ledger_text(name);
    EXPECT_EQ(written.size(), 360u);
    EXPECT_EQ(unescaped_field({written}, 0), std::string(120, ','));
    // A cut inside a character is kept as it is: a stored text must read back as it was written.
    std::string accents;
    // Each é takes two bytes, so 61 of them make 122 and the cut at 120 falls between two
    // characters.
    for (int i = 0; i < 61; ++i)
        accents += "é";
    EXPECT_EQ(escape_ledger_text(accents), accents.substr(0, 120));
    // Without its first byte the text has 121 bytes, so the cut now falls inside the last
    // character, and half of it is kept.
    EXPECT_EQ(escape_ledger_text(accents.substr(1)).size(), 120u);
}

TEST(EntryTexts, SplitCommas) {
    using Fields = std::vector<std::string_view>;
    // There is one field more than there are commas, so an empty text has one empty field and a
    // comma at the end opens another.
    EXPECT_EQ(split_commas(""), (Fields{""}));
    EXPECT_EQ(split_commas("a"), (Fields{"a"}));
    EXPECT_EQ(split_commas("a,,b"), (Fields{"a", "", "b"}));
    EXPECT_EQ(split_commas("a,"), (Fields{"a", ""}));
    EXPECT_EQ(split_commas(",a"), (Fields{"", "a"}));
}

TEST(EntryTexts, WritingCutsNegativesAndFractions) {
    // The time is cut, not rounded, so 1700000050.9 loses its fraction, and negative numbers are
    // written as 0. A negative time therefore gives a text that parsing would refuse.
    LedgerEntry e = entry(entry_sold, 1700000050.9);
    e.quantity = -4;
    e.item_id = -1;
    e.gross = -7;
    e.net = -8;
    EXPECT_EQ(entry_text(e), "1700000050,0,0,0,0,,,,");
    e.time = -5;
    EXPECT_EQ(entry_text(e), "0,0,0,0,0,,,,");
    ListedEntry l{86399.9, -1, -2, -3, -4, -5, -6, "", ""};
    EXPECT_EQ(listed_text(l), "86399,0,0,0,0,0,0,,");
}

TEST(EntryTexts, PrintThenParseGivesTheRecordBack) {
    std::vector<LedgerEntry> entries;
    LedgerEntry sale = entry(entry_sold, 1700000050);
    sale.item_id = 2840;
    sale.quantity = 20;
    sale.gross = 1000;
    sale.net = 950;
    // Unescaped, this comma would push each later field one place on.
    sale.counterparty = "Bu,yer;|%";
    sale.source = "m";
    sale.link = "|cff1eff00|Hitem:2840::::|h[Copper Bar]|h|r";
    sale.name = "Copper\tBar\n";
    entries.push_back(sale);
    LedgerEntry pending = sale;
    pending.net = 0;
    pending.counterparty.clear();
    pending.name = "Ölbrand des Nordens";
    entries.push_back(pending);
    LedgerEntry bought = entry(entry_bought, 1);
    // Fifteen nines is the largest number that can be read back; with one more digit the field
    // would read as 0 and the records would differ.
    bought.item_id = 999'999'999'999'999;
    bought.quantity = 999'999'999'999'999;
    bought.gross = 999'999'999'999'999;
    bought.counterparty = std::string("\x7f\x01", 2);
    entries.push_back(bought);
    LedgerEntry expired = entry(entry_unsold, 1699995000);
    expired.reason = "x";
    expired.deposit = 15;
    // Exactly the longest text that is stored whole. One more byte would be cut and the comparison
    // would fail.
    expired.name = std::string(120, 'n');
    entries.push_back(expired);
    LedgerEntry cancelled = expired;
    cancelled.reason = "c";
    // Looks like an escape already. Its percent sign has to be written as %25, giving %2541, or
    // the link would come back as A.
    cancelled.link = "%41";
    entries.push_back(cancelled);
    for (const LedgerEntry& e : entries) {
        const std::string text = entry_text(e);
        // The text does not say its kind, so the kind has to be kept beside it. Read as another
        // kind, the same fields would land in other members.
        const ParsedEntry p = parse_entry_text(e.kind, text);
        ASSERT_TRUE(p.valid) << text;
        EXPECT_EQ(p.entry, e) << text;
        EXPECT_EQ(entry_text(p.entry), text);
    }
    const std::vector<ListedEntry> listings{
        {1700000150, 2840, 10, 55, 0, 0, 0, "", "Copper Bar"},
        {1, 999'999'999'999'999, 1, 2, 3, 4, 5, "a,b%c", std::string(120, ',')},
    };
    for (const ListedEntry& l : listings) {
        const std::string text = listed_text(l);
        const ParsedListing p = parse_listed_text(text);
        ASSERT_TRUE(p.valid) << text;
        EXPECT_EQ(p.listing, l) << text;
        EXPECT_EQ(listed_text(p.listing), text);
    }
}

TEST(EntryTexts, CanonicalTextsComeBackUnchanged) {
    const std::vector<std::pair<std::int32_t, std::string>> texts{
        {entry_sold, "1700000050,2840,20,1000,950,Buyer,a,,Copper Bar"},
        {entry_sold, "5,0,0,0,0,%2c,%25,%7c,%00"},
        {entry_bought, "1699990000,2770,20,600,Seller,a,,Copper Ore"},
        {entry_unsold, "1699995000,2840,5,300,c,15,,Copper Bar"},
    };
    for (const auto& [kind, text] : texts)
        EXPECT_EQ(entry_text(parse_entry_text(kind, text).entry), text);
    // Leading zeros, upper-case escapes and missing fields are not canonical: they are written anew.
    EXPECT_EQ(entry_text(parse_entry_text(entry_sold, "0017,01,2,3,4,%2C").entry), "17,1,2,3,4,%2c,,,");
}

}  // namespace
}  // namespace lw
