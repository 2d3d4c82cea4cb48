/*
 * Pins the exact text of the ledger's CSV export, from single fields and times up to whole files.
 * ledger_csv_text takes characters, a filter and the current time, and turns sold, bought and
 * unsold entries into rows ordered by time beneath one header. The smaller tests call csv_field,
 * iso_utc_text and add_csv_row directly, so a failure in the whole text can be traced to its part.
 * Expected texts are compared byte for byte, line ends included.
 */
#include "auction/portfolio/ledger_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

using test::bought_entry;
using test::ledger_character;
using test::sold_entry;
using test::unsold_entry;

// Rows end in CRLF, the line end that RFC 4180 gives for CSV, and an export without rows still has
// this line.
const std::string header =
    "date,character,realm,faction,type,item_id,item_name,qty,unit_copper,total_copper,counterparty\r\n";

// Two characters whose rows interleave in time; Zed comes first in the ledger.
std::vector<AuctionCharacter> two_traders() {
    AuctionCharacter zed = ledger_character("Zed", "Stormrage", "Alliance");
    // A net of 0 marks a sale whose money has not arrived, which is why its row reads "sold
    // (pending)" and shows the gross of 1000.
    zed.sold = {sold_entry(1'700'000'000, 2840, 3, 1000, 0, "Copper Bar", "Ann")};
    // The fraction of the time is dropped, not rounded: 86399.9 stays at 23:59:59 on the first day
    // instead of moving to the next.
    zed.bought = {bought_entry(86399.9, 1, 1, 5, "+1", "\tTab")};
    zed.unsold = {unsold_entry(1'699'995'000, 2840, 0, 70, 9, "x", "@home")};
    // An auction that is still listed is no finished trade. It sits in the ledger here to prove
    // that it adds no row to the expected text.
    ListedEntry listing;
    listing.time = 1'700'000'000;
    listing.item_id = 2840;
    listing.quantity = 4;
    listing.price = 55;
    listing.name = "Listed only";
    zed.listed = {listing};

    AuctionCharacter abe = ledger_character("Abe", "Argent Dawn", "Horde");
    abe.sold = {sold_entry(1'700'000'000, 2840, 3, 1000, 950, "=SUM(A1)", "Bob")};
    abe.bought = {bought_entry(1'700'000'000, 2770, 20, 600, "Ore, rich", "Say \"hi\"")};
    abe.unsold = {unsold_entry(1'699'990'000, 2840, 5, 300, 15, "c", "-5, odd")};
    // Zed goes first although Abe is expected first at equal times, so the order of the rows
    // cannot come from the order of the input.
    return {zed, abe};
}

TEST(LedgerCsv, WholeTextByteForByte) {
    const std::string expected =
        header +
        "1970-01-01T23:59:59Z,Zed,Stormrage,Alliance,bought,1,'+1,1,5,5,'\tTab\r\n"
        "2023-11-14T19:26:40Z,Abe,Argent Dawn,Horde,cancelled,2840,\"'-5, odd\",5,60,300,\r\n"
        // A quantity of 0 shows the total as the unit price.
        "2023-11-14T20:50:00Z,Zed,Stormrage,Alliance,expired,2840,'@home,0,70,70,\r\n"
        // At one second: Abe before Zed, and Abe's purchase before his sale.
        "2023-11-14T22:13:20Z,Abe,Argent Dawn,Horde,bought,2770,\"Ore, rich\",20,30,600,\"Say \"\"hi\"\"\"\r\n"
        // 950 / 3 = 316.67: 317 to the nearest copper.
        "2023-11-14T22:13:20Z,Abe,Argent Dawn,Horde,sold,2840,'=SUM(A1),3,317,950,Bob\r\n"
        // Pending: the gross, 1000 / 3 = 333.
        "2023-11-14T22:13:20Z,Zed,Stormrage,Alliance,sold (pending),2840,Copper Bar,3,333,1000,Ann\r\n";
    EXPECT_EQ(ledger_csv_text(two_traders(), PortfolioFilter{}, 1'700'000'100), expected);
}

TEST(LedgerCsv, NoRowsIsTheHeaderAlone) {
    EXPECT_EQ(ledger_csv_text({}, PortfolioFilter{}, 1'700'000'100), header);
    // A filter that matches nobody must give the same text as an empty ledger.
    PortfolioFilter nobody;
    nobody.character.realm = "Nowhere";
    EXPECT_EQ(ledger_csv_text(two_traders(), nobody, 1'700'000'100), header);
}

TEST(LedgerCsv, TheFilterChoosesCharactersAndThePeriodCountsBackFromNow) {
    PortfolioFilter abe;
    abe.character.name = "Abe";
    // Period 0 reaches back seven days. Abe's oldest entry is only 10,100 seconds before now, so
    // all three of his rows stay.
    abe.period = 0;
    const std::string text = ledger_csv_text(two_traders(), abe, 1'700'000'100);
    EXPECT_EQ(text, header +
                        "2023-11-14T19:26:40Z,Abe,Argent Dawn,Horde,cancelled,2840,\"'-5, odd\",5,60,300,\r\n"
                        "2023-11-14T22:13:20Z,Abe,Argent Dawn,Horde,bought,2770,\"Ore, rich\",20,30,600,\"Say "
                        "\"\"hi\"\"\"\r\n"
                        "2023-11-14T22:13:20Z,Abe,Argent Dawn,Horde,sold,2840,'=SUM(A1),3,317,950,Bob\r\n");

    // Seven days before 1,000,000 is 395,200: that second counts, the one before does not.
    AuctionCharacter mira = ledger_character("Mira");
    // The two sales differ in item id, 7 and 8, so the one row left shows which side of the
    // boundary was kept.
    mira.sold = {sold_entry(395'199, 7, 1, 10, 10), sold_entry(395'200, 8, 1, 10, 10)};
    PortfolioFilter week;
    week.period = 0;
    EXPECT_EQ(ledger_csv_text({mira}, week, 1'000'000),
              header + "1970-01-05T13:46:40Z,Mira,Stormrage,Horde,sold,8,,1,10,10,\r\n");
}

// The comparison is exact: a capital C, a doubled letter or an unknown reason all fall back to
// "expired".
TEST(LedgerCsv, UnsoldIsCancelledOnlyForTheSingleLetterC) {
    const struct {
        const char* reason;
        const char* type;
    } cases[] = {{"c", "cancelled"}, {"", "expired"}, {"C", "expired"}, {"cc", "expired"}, {"x", "expired"}};
    for (const auto& c : cases) {
        AuctionCharacter mira = ledger_character("Mira");
        mira.unsold = {unsold_entry(100, 7, 2, 10, 1, c.reason)};
        EXPECT_EQ(ledger_csv_text({mira}, PortfolioFilter{}, 200),
                  header + "1970-01-01T00:01:40Z,Mira,Stormrage,Horde," + c.type + ",7,,2,5,10,\r\n")
            << c.reason;
    }
}

// A field that begins with =, +, -, @, tab, CR or LF gets a leading apostrophe, so a spreadsheet
// reads it as text and not as a formula. Quoting comes after that and wraps the apostrophe too: ="
// becomes '=" and then "'=""". Only a comma, a quote or a line break calls for quotes, so the tab
// case stays bare. A space before the = is left alone.
TEST(LedgerCsv, FieldsGuardFormulasAndQuoteWhatNeedsIt) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"Copper Bar", "Copper Bar"},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-", "'-"},
        {"@x", "'@x"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"\nx", "\"'\nx\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"-5, odd", "\"'-5, odd\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"a=b", "a=b"},
        {" =x", " =x"},
        {"'kept", "'kept"},
        {"\"\"\"", "\"\"\"\"\"\"\"\""},
        {"=\"", "\"'=\"\"\""},
        {"\xc3\x89lan", "\xc3\x89lan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

// Times below 0 and those that are not finite fall back to the epoch. The leap day of 2000 and the
// last second of 9999 test the calendar arithmetic at its awkward points.
TEST(LedgerCsv, UtcTimes) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double time;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {86399.9, "1970-01-01T23:59:59Z"},
        {86400, "1970-01-02T00:00:00Z"},
        {-5, "1970-01-01T00:00:00Z"},
        {std::nan(""), "1970-01-01T00:00:00Z"},
        {inf, "1970-01-01T00:00:00Z"},
        {-inf, "1970-01-01T00:00:00Z"},
        {951'782'400, "2000-02-29T00:00:00Z"},
        {1'700'000'000, "2023-11-14T22:13:20Z"},
        {4'102'444'799, "2099-12-31T23:59:59Z"},
        {253'402'300'799, "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso_utc_text(c.time), c.text) << c.time;
    // Far beyond any time a ledger entry can hold: still one well-formed text.
    const std::string far = iso_utc_text(1e300);
    // Both times give one text, so huge values are held to a limit before conversion. Turning
    // 1e300 into an integer directly would be undefined behaviour.
    EXPECT_EQ(far, iso_utc_text(1e16));
    EXPECT_EQ(far.substr(far.size() - 10), "T17:46:40Z") << far;  // 1e16 s is 64,000 s into its day
}

TEST(LedgerCsv, AddedRowsCarryTheCharactersNames) {
    const AuctionCharacter mira = ledger_character("Mira", "Ashfall", "Alliance");
    std::vector<LedgerRow> rows;
    // The row refers to the texts of mira, so the character has to outlive the rows. A temporary
    // passed here would leave them dangling.
    add_csv_row(rows, mira, 42, "bought", 7, "Thing", 3, 90, "Seller");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (LedgerRow{42, "Mira", "Ashfall", "Alliance", "bought", "Thing", "Seller", 7, 3, 90}));
    // The row shows the character's own texts, not copies of them.
    EXPECT_EQ(rows[0].character.data(), mira.id.name.data());
}

// Qt sets the C locale to the user's; the file must not change with it.
TEST(LedgerCsv, SameTextUnderADecimalCommaLocale) {
    // Taken before the locale changes, so it serves as the reference for the second text.
    const std::string expected = ledger_csv_text(two_traders(), PortfolioFilter{}, 1'700'000'100);
    test::DecimalCommaLocale locale;
    const std::string text = ledger_csv_text(two_traders(), PortfolioFilter{}, 1'700'000'100);
    // The locale is process-wide, so it is put back before the checks below can leave the test.
    locale.restore();
    CORVANE_NEED_DECIMAL_COMMA(locale);
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace lw
