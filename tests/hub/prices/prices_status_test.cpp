/*
 * Checks the wording built from the results of the price passes, one pass per game folder.
 * prices_status_text merges the passes into a single block: a headline with the number of houses,
 * the realms and the age of the prices, then lines for the state, notes and messages, closed by
 * the credit and the disclaimer. price_age_text is tested on its own for the words that tell an
 * age. No files, network or clock are involved, since each test fills in the passes and hands over
 * the time.
 */
#include "hub/prices/prices_status.h"

#include <gtest/gtest.h>

#include "hub/account/account_texts.h"

namespace hub {
namespace {

// The current time in seconds, handed to each call. Other times are written as distances from it,
// so a test reads as an age.
constexpr double now = 1'700'000'000;

// The credit and then the disclaimer close each full list of lines below, whatever the state, even
// when there is nothing else to say.
const std::string credit = "Market data via the Blizzard Developer API.";
const std::string disclaimer =
    "Corvane Zovor and Corvane Hub are not affiliated with or endorsed by Blizzard Entertainment. World of Warcraft "
    "and Warcraft are trademarks or registered trademarks of Blizzard Entertainment, Inc., in the U.S. and/or other "
    "countries.";

// Fields not named here keep their defaults. With houses at 0 the pass counts as having no prices,
// and with last_try unset no "Last asked" line appears.
lw::PricePass pass(std::vector<std::string> realms, int houses = 0) {
    lw::PricePass p;
    p.realms = std::move(realms);
    p.houses = houses;
    return p;
}

using Lines = std::vector<std::string>;

TEST(PricesStatus, WithoutWowForever) {
    // An empty list of passes means that no WoW Forever folder was found, which is a different
    // state from a pass without prices.
    const lw::TextBlock text = prices_status_text({}, now);
    EXPECT_EQ(text.headline, "Auction prices: no WoW Forever found on this computer.");
    EXPECT_EQ(text.lines, (Lines{"Free auction prices are for WoW Forever. Classic Era keeps Corvane Zovor's own "
                                 "auction scans.",
                                 credit, disclaimer}));
}

TEST(PricesStatus, NoPricesYet) {
    const lw::TextBlock first = prices_status_text({pass({"Ash"})}, now);
    EXPECT_EQ(first.headline, "No auction prices for WoW Forever yet.");
    EXPECT_EQ(first.lines, (Lines{"Corvane Hub gets them shortly after it opens, then about once an hour while it is "
                                  "open.",
                                  credit, disclaimer}));

    // The list was read and used but held nothing for these realms, so the text names the realms
    // instead of blaming the connection.
    lw::PricePass used = pass({"Ash", "Brook"});
    used.tried = true;
    used.list_used = true;
    used.last_try = now - 5;
    EXPECT_EQ(prices_status_text({used}, now).lines.at(0),
              "The price server has no prices for Ash, Brook yet. The game keeps using its own auction scans.");
    used.realms.clear();
    EXPECT_EQ(prices_status_text({used}, now).lines, (Lines{credit, disclaimer})) << "no realm words, no line";

    // A try was made but list_used stays false, so the server counts as not reached. The pass's
    // own message follows that line and does not replace it.
    lw::PricePass silent = pass({"Ash"});
    silent.last_try = now - 5;
    silent.messages = {"The price server did not answer; Corvane Hub tries again in an hour."};
    EXPECT_EQ(prices_status_text({silent}, now).lines,
              (Lines{"The price server could not be reached; Corvane Hub tries again in an hour. The game keeps "
                     "using its own auction scans.",
                     "The price server did not answer; Corvane Hub tries again in an hour.", credit, disclaimer}));

    lw::PricePass noted = pass({});
    // A note says why there are no prices, so it takes the place of the promise that they come
    // soon.
    noted.note = "No WoW Forever character was found yet, so Corvane Hub does not know which realm's prices to get.";
    EXPECT_EQ(prices_status_text({noted}, now).lines, (Lines{noted.note, credit, disclaimer}));
}

TEST(PricesStatus, PricesKeptAndTheirAge) {
    // Two passes become one text. The houses add up to 2 + 1 = 3, Ash is named once although both
    // passes have it, and the newer of the two times counts: 90 minutes, told as an hour because
    // ages are rounded down.
    lw::PricePass a = pass({"Ash"}, 2);
    a.newest = now - 90 * 60;
    a.last_try = now - 600;
    lw::PricePass b = pass({"Brook", "Ash"}, 1);
    b.newest = now - 3 * 3600;
    const lw::TextBlock text = prices_status_text({a, b}, now);
    EXPECT_EQ(text.headline,
              "Auction prices for WoW Forever: 3 auction houses (Ash, Brook), fetched from the auction house an hour "
              "ago.");
    // The time of the last try is formatted with the same local_date_text, so this checks that the
    // line is there and which time it shows, not the date format.
    EXPECT_EQ(text.lines, (Lines{"The game reads them at login or /reload and shows them in item tooltips. Free, and "
                                 "never older than 30 days.",
                                 "Last asked " + local_date_text(now - 600) + ".", credit, disclaimer}));

    struct Case {
        double age;
        const char* words;
    };
    // Each pair sits on the two sides of a limit: minutes start at 120 seconds, hours at 3600 and
    // days at 86,400. Parts are cut off, so 86,399 seconds are still 23 hours. A time in the
    // future, as a wrong clock may give, reads as just now.
    const Case ages[] = {{119, "just now"},     {120, "2 minutes ago"},     {3599, "59 minutes ago"},
                         {3600, "an hour ago"}, {7200, "2 hours ago"},      {86'399, "23 hours ago"},
                         {86'400, "1 day ago"}, {3 * 86'400, "3 days ago"}, {-50, "just now"}};
    for (const Case& c : ages) {
        // Without realms the headline leaves out the brackets altogether.
        lw::PricePass one = pass({}, 1);
        one.newest = now - c.age;
        EXPECT_EQ(prices_status_text({one}, now).headline,
                  std::string("Auction prices for WoW Forever: 1 auction house, fetched from the auction house ") +
                      c.words + ".")
            << c.age;
    }
}

TEST(PricesStatus, SixRealmsNamesFour) {
    lw::PricePass p = pass({"A", "B", "C", "D", "E", "F"}, 1);
    p.newest = now;
    EXPECT_EQ(prices_status_text({p}, now).headline,
              "Auction prices for WoW Forever: 1 auction house (A, B, C, D and 2 more realms), fetched from the "
              "auction house just now.");
    // Five realms leave one beyond the four named, which checks the singular "realm".
    p.realms.pop_back();
    EXPECT_TRUE(prices_status_text({p}, now).headline.find("(A, B, C, D and 1 more realm)") != std::string::npos);
}

// Notes come before messages whatever pass they belong to, and a text that two passes share is
// shown once: the third pass repeats both the note and "m2".
TEST(PricesStatus, NotesThenMessagesEachOnce) {
    lw::PricePass noted = pass({"Ash"}, 1);
    noted.newest = now;
    noted.note = "Downloading prices is switched off in Corvane Hub's price settings.";
    lw::PricePass talky = pass({"Ash"}, 1);
    talky.messages = {"m1", "m2"};
    // Has no line of its own while the pass has messages, since those already tell what went
    // wrong. Once they are cleared below, the count is put into words instead.
    talky.failed = 2;
    lw::PricePass again = pass({"Ash"});
    again.messages = {"m2"};
    again.note = noted.note;
    EXPECT_EQ(prices_status_text({noted, talky, again}, now).lines,
              (Lines{"The game reads them at login or /reload and shows them in item tooltips. Free, and never older "
                     "than 30 days.",
                     noted.note, "m1", "m2", credit, disclaimer}));
    talky.messages.clear();
    EXPECT_EQ(prices_status_text({talky}, now).lines.at(1), "2 auction houses could not be downloaded this time.");
}

TEST(PriceAge, TheAgeOfAPriceTime) {
    EXPECT_EQ(price_age_text(now - 119, now), "just now");
    EXPECT_EQ(price_age_text(now - 3599, now), "59 minutes ago");
    EXPECT_EQ(price_age_text(now - 7199, now), "an hour ago");
    EXPECT_EQ(price_age_text(now - 86'400, now), "1 day ago");
    EXPECT_EQ(price_age_text(now - 2 * 86'400 - 5, now), "2 days ago");
    EXPECT_EQ(price_age_text(now + 500, now), "just now");
    // Zero and negative times count as unknown. Otherwise they would show as an age of thousands
    // of days.
    EXPECT_EQ(price_age_text(0, now), "at a time Corvane Hub does not know");
    EXPECT_EQ(price_age_text(-3, now), "at a time Corvane Hub does not know");
}

}  // namespace
}  // namespace hub
