/*
 * Pins down, string by string, the texts that the account functions build from counts, copper,
 * ages, dates and names. The tests call those functions directly and read no saved account. Larger
 * groups run through a table of input and expected text, and the failure message prints the input,
 * so a broken row is easy to find. The tests share only constants, except the date test: its
 * fixture swaps the process's time zone and restores it. Several functions return an empty text
 * for "nothing to say", and the sentence builders are checked for how they take such an empty
 * part.
 */
#include "hub/account/account_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace hub {
namespace {

// Seconds in a day, as a double so that ages such as 14 * day - 1 go into the tables without
// conversion.
constexpr double day = 86400;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(AccountTexts, CommaGroupedAndCounts) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The sign must stay out of the grouping: -999999 has six digits, and counting the minus as a
    // seventh character would put a comma right after it. INT64_MIN is here because its magnitude
    // does not fit in a signed 64-bit number, so simply negating the value first would overflow.
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {100, "100"},
                                           {999, "999"},
                                           {1000, "1,000"},
                                           {-1000, "-1,000"},
                                           {1234567, "1,234,567"},
                                           {-999999, "-999,999"},
                                           {INT64_MIN, "-9,223,372,036,854,775,808"},
                                           {INT64_MAX, "9,223,372,036,854,775,807"}}) {
        EXPECT_EQ(comma_grouped(c.n), c.text) << c.n;
    }
    EXPECT_EQ(comma_grouped_int(1234), "1,234");
    // The argument is read as a signed 64-bit number, so the largest unsigned value comes out as
    // -1. count_text below differs on both points: it keeps the same value unsigned and writes it
    // without commas.
    EXPECT_EQ(comma_grouped_int(UINT64_MAX), "-1");

    EXPECT_EQ(count_text(0, "letter", "letters"), "0 letters");
    EXPECT_EQ(count_text(1, "letter", "letters"), "1 letter");
    EXPECT_EQ(count_text(2, "letter", "letters"), "2 letters");
    EXPECT_EQ(count_text(UINT64_MAX, "a", "b"), "18446744073709551615 b");
    EXPECT_EQ(and_more_text(12), "and 12 more");
}

TEST(AccountTexts, WholeNumberTextIsTheCLocaleRoundedText) {
    struct Case {
        double x;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {2.5, "2"},  // printf rounds halves to even
                                           {3.5, "4"},
                                           {-1.4, "-1"},
                                           {1234567.8, "1234568"},
                                           {1e20, "100000000000000000000"},
                                           {inf, "inf"}}) {
        EXPECT_EQ(whole_number_text(c.x), c.text) << c.x;
    }
    // Written out, 1e300 has 301 digits, but the text stops at 47 characters. In the negative case
    // the minus counts as one of the 47. Only the leading characters are compared there, because
    // the double nearest to 1e300 is not an exact power of ten and has other digits further on.
    EXPECT_EQ(whole_number_text(1e300).size(), 47u);
    EXPECT_EQ(whole_number_text(-1e300).substr(0, 17), "-1000000000000000");
    EXPECT_EQ(whole_number_text(-1e300).size(), 47u);
}

TEST(AccountTexts, RelativeAgeThresholds) {
    // Large enough that even the oldest row, 40 years or 1,261,440,000 seconds back, still gives a
    // saved time above zero. A time of zero or less would return an empty text instead of an age.
    const double now = 1'700'000'000;
    struct Case {
        double age;
        const char* text;
    };
    // Each unit is cut down, not rounded, and rows sit on both sides of most limits. 89 seconds is
    // still "just now", while 90 / 60 gives 1 minute. Weeks start at 14 days, so 59 / 7 gives 8.
    // Months start at 60 days and count 30 days each, so 364 / 30 gives 12, the highest month
    // count before "over a year ago". A negative age, meaning a save later than now, also reads
    // "just now".
    for (const Case& c : std::vector<Case>{{-500, "just now"},
                                           {0, "just now"},
                                           {89, "just now"},
                                           {90, "1 minute ago"},
                                           {179, "2 minutes ago"},
                                           {3599, "59 minutes ago"},
                                           {3600, "1 hour ago"},
                                           {86399, "23 hours ago"},
                                           {day, "1 day ago"},
                                           {13 * day, "13 days ago"},
                                           {14 * day - 1, "13 days ago"},
                                           {14 * day, "2 weeks ago"},
                                           {59 * day, "8 weeks ago"},
                                           {60 * day, "2 months ago"},
                                           {364 * day, "12 months ago"},
                                           {365 * day - 1, "12 months ago"},
                                           {365 * day, "over a year ago"},
                                           {40 * 365 * day, "over a year ago"}}) {
        EXPECT_EQ(relative_age_text(now - c.age, now), c.text) << c.age;
    }
    // An empty text means that no age is known: the saved time is zero, negative or not a number,
    // or the clock is infinite. last_seen_text then drops its whole line, while the as_of texts
    // only leave out the age.
    EXPECT_EQ(relative_age_text(0, now), "");
    EXPECT_EQ(relative_age_text(-5, now), "");
    EXPECT_EQ(relative_age_text(nan, now), "");
    EXPECT_EQ(relative_age_text(now, inf), "");
}

TEST(AccountTexts, DayAgesAndPlayedTimes) {
    EXPECT_EQ(day_age_text(-3), "today");
    EXPECT_EQ(day_age_text(0), "today");
    EXPECT_EQ(day_age_text(1), "yesterday");
    EXPECT_EQ(day_age_text(2), "2 days ago");

    struct Case {
        double seconds;
        const char* short_text;
        const char* long_text;
    };
    // At most two units are shown, and a unit of zero is left out. 93784 seconds is 1 day, 2 hours
    // and 184 seconds; the last 3 minutes are dropped. NaN, infinity and negative times count as
    // under a minute, but a huge finite time is capped: 1e300 gives the same text as 1e12 seconds,
    // which is 11574074 days and 6400 seconds, so 1 hour.
    for (const Case& c : std::vector<Case>{{nan, "under 1m", "under a minute"},
                                           {-100, "under 1m", "under a minute"},
                                           {59, "under 1m", "under a minute"},
                                           {60, "1m", "1 minute"},
                                           {119, "1m", "1 minute"},
                                           {3600, "1h", "1 hour"},
                                           {3660, "1h 1m", "1 hour 1 minute"},
                                           {7320, "2h 2m", "2 hours 2 minutes"},
                                           {86400, "1d", "1 day"},
                                           {90000, "1d 1h", "1 day 1 hour"},
                                           {93784, "1d 2h", "1 day 2 hours"},
                                           {inf, "under 1m", "under a minute"},
                                           {1e300, "11574074d 1h", "11574074 days 1 hour"}}) {
        EXPECT_EQ(played_short_text(c.seconds), c.short_text) << c.seconds;
        EXPECT_EQ(duration_text(c.seconds), c.long_text) << c.seconds;
    }
}

// Sets a time zone for one test and puts the old one back.
class AccountTextsLocalDate : public ::testing::Test {
protected:
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv changes the variable.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        had_tz_ = old != nullptr;
        if (had_tz_) old_tz_ = old;
    }
    // The time zone belongs to the whole process, so tests that run later would inherit it if it
    // were not put back. An unset TZ has to be unset again: an empty TZ is a different setting
    // from a missing one.
    void TearDown() override {
        if (had_tz_) {
            ::setenv("TZ", old_tz_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // tzset makes the C library read TZ again. Without it, a conversion to local time may keep
    // using the zone that was loaded before. Call this before asking for a date.
    static void zone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    // Keeps "TZ was not set" apart from "TZ was set to an empty text", which old_tz_ alone could
    // not tell.
    bool had_tz_ = false;
    std::string old_tz_;
};

TEST_F(AccountTextsLocalDate, DatesAndTheirLimits) {
    zone("UTC");
    struct Case {
        double t;
        const char* text;
    };
    // Zero means no date, yet 0.5 already counts as one. Fractions of a second are dropped in the
    // text, but the upper limit is checked before that: 32503680000 is the last time accepted, and
    // half a second more gives an empty text.
    for (const Case& c : std::vector<Case>{{0, ""},
                                           {-1, ""},
                                           {nan, ""},
                                           {inf, ""},
                                           {0.5, "1970-01-01 00:00"},
                                           {1, "1970-01-01 00:00"},
                                           {1714586853.9, "2024-05-01 18:07"},
                                           {32503679999, "2999-12-31 23:59"},
                                           {32503680000, "3000-01-01 00:00"},
                                           {32503680000.5, ""},
                                           {32503680001, ""}}) {
        EXPECT_EQ(local_date_text(c.t), c.text) << c.t;
    }
    // The local zone, not UTC: two hours east of it.
    zone("XYZ-2");
    EXPECT_EQ(local_date_text(1714586853), "2024-05-01 20:07");
    // In a TZ text the offset is what must be added to local time to reach UTC, so plus lies west:
    // 18:07 UTC becomes 08:07 here.
    zone("XYZ+10");
    EXPECT_EQ(local_date_text(1714586853), "2024-05-01 08:07");
}

TEST(AccountTexts, Money) {
    struct Case {
        std::int64_t copper;
        const char* text;
    };
    // 100 copper make a silver and 100 silver a gold. Parts that are zero are left out, so 10005
    // reads "1g 5c", and zero itself reads "0c". A negative amount has one minus in front of the
    // whole text. The remainders of INT64_MIN are 58 silver and 8 copper, with no padding zero.
    for (const Case& c : std::vector<Case>{{0, "0c"},
                                           {99, "99c"},
                                           {100, "1s"},
                                           {10000, "1g"},
                                           {10005, "1g 5c"},
                                           {10500, "1g 5s"},
                                           {1'000'000, "100g"},
                                           {123456789, "12,345g 67s 89c"},
                                           {-250, "-2s 50c"},
                                           {INT64_MIN, "-922,337,203,685,477g 58s 8c"}}) {
        EXPECT_EQ(muster_money_text(c.copper), c.text) << c.copper;
    }
    EXPECT_EQ(gold_change_text(0), "no change");
    EXPECT_EQ(gold_change_text(-10000), "-1g");
    EXPECT_EQ(gold_change_text(250), "+2s 50c");
    EXPECT_EQ(gold_change_text(INT64_MIN), "-922,337,203,685,477g 58s 8c");
    EXPECT_EQ(gold_total_text(520000), "Gold: 52g.");
    EXPECT_EQ(gold_characters_text("Aldra (Mistvale)", 10001, 1), "Aldra (Mistvale): 1g 1c (1 character)");
    EXPECT_EQ(gold_characters_text("Classic", 0, 3), "Classic: 0c (3 characters)");
    // The arguments are the copper, the characters with saved gold and those without. With no
    // characters at all there is no sentence. If none has saved gold, the text says so instead of
    // showing "0c", and the second sentence appears only when some character lacks gold.
    EXPECT_EQ(gold_all_characters_text(0, 0, 0), "");
    EXPECT_EQ(gold_all_characters_text(521000, 3, 1),
              "Gold on all characters: 52g 10s on 3 characters. 1 character has no gold saved yet.");
    EXPECT_EQ(gold_all_characters_text(0, 0, 2),
              "Gold on all characters: none saved yet. 2 characters have no gold saved yet.");
    EXPECT_EQ(gold_all_characters_text(5, 1, 0), "Gold on all characters: 5c on 1 character.");
}

TEST(AccountTexts, SheetLines) {
    EXPECT_EQ(item_level_text(61), "Average item level 61.");
    EXPECT_EQ(item_fallback_name(2589), "Item 2589");
    // Without an age there is no line at all. The smaller place is named only when there is a zone
    // and the two differ, so a repeated "Stonehaven" is written once, and "The Market" without a
    // zone is dropped.
    EXPECT_EQ(last_seen_text("", "Stonehaven", "The Market"), "");
    EXPECT_EQ(last_seen_text("2 hours ago", "Stonehaven", "The Market"),
              "Last seen 2 hours ago in Stonehaven, The Market.");
    EXPECT_EQ(last_seen_text("just now", "Stonehaven", "Stonehaven"), "Last seen just now in Stonehaven.");
    EXPECT_EQ(last_seen_text("just now", "", "The Market"), "Last seen just now.");
    EXPECT_EQ(as_of_bank_text(""), "As of the last time the bank was open.");
    EXPECT_EQ(as_of_logout_text("3 days ago"), "As of the last logout or reload (3 days ago).");
    EXPECT_EQ(as_of_mailbox_text("today"), "As of the last mailbox visit (today).");
    EXPECT_EQ(as_of_game_report_text(""), "As the game last reported it.");
    // Letters shown, letters the game counted, and copper. The second sentence needs a game count
    // above the shown one, and the money part needs an amount above zero, so -5 adds nothing.
    EXPECT_EQ(mail_summary_text(3, 5, 12000),
              "3 letters. The game said there were 5; it showed only the first 3. 1g 20s waiting in letters.");
    EXPECT_EQ(mail_summary_text(1, 1, 0), "1 letter.");
    EXPECT_EQ(mail_summary_text(0, 0, -5), "0 letters.");
    // The last argument marks the bank, whose text leaves out the number of bags. A total of zero
    // or less gives an empty text.
    EXPECT_EQ(bag_slots_text(40, 64, 4, false), "40 of 64 slots used in 4 bags.");
    EXPECT_EQ(bag_slots_text(12, 28, 7, true), "12 of 28 slots used.");
    EXPECT_EQ(bag_slots_text(1000, 1200, 1, false), "1,000 of 1,200 slots used in 1 bag.");
    EXPECT_EQ(bag_slots_text(0, 0, 4, false), "");
    EXPECT_EQ(bag_slots_text(0, -1, 4, false), "");

    // Names exist for 1 to 19. A number on either side still gets a text with the number in it,
    // whereas standing_name below returns an empty text outside 1 to 8.
    const std::vector<std::pair<std::int64_t, const char*>> slots = {
        {0, "Slot 0"},    {1, "Head"},       {2, "Neck"},       {3, "Shoulders"}, {4, "Shirt"},      {5, "Chest"},
        {6, "Waist"},     {7, "Legs"},       {8, "Feet"},       {9, "Wrists"},    {10, "Hands"},     {11, "Finger 1"},
        {12, "Finger 2"}, {13, "Trinket 1"}, {14, "Trinket 2"}, {15, "Back"},     {16, "Main hand"}, {17, "Off hand"},
        {18, "Ranged"},   {19, "Tabard"},    {20, "Slot 20"},   {-1, "Slot -1"}};
    for (const auto& [slot, name] : slots)
        EXPECT_EQ(gear_slot_text(slot), name) << slot;

    const std::vector<std::pair<std::int64_t, const char*>> standings = {
        {0, ""},         {1, "Hated"},   {2, "Hostile"}, {3, "Unfriendly"}, {4, "Neutral"},
        {5, "Friendly"}, {6, "Honored"}, {7, "Revered"}, {8, "Exalted"},    {9, ""}};
    for (const auto& [standing, name] : standings)
        EXPECT_EQ(standing_name(standing), name) << standing;

    EXPECT_EQ(flavor_short_name("_classic_era_"), "Classic");
    EXPECT_EQ(flavor_short_name("_forever_"), "WoW Forever");
    EXPECT_EQ(flavor_short_name("_retail_"), "");
    EXPECT_EQ(muster_unreadable_text(0), "");
    EXPECT_EQ(muster_unreadable_text(1), "1 saved file could not be read and was left out.");
    EXPECT_EQ(muster_unreadable_text(2), "2 saved files could not be read and were left out.");
}

TEST(AccountTexts, AccountLabels) {
    struct Case {
        const char* name;
        const char* qualifier;
        const char* label;
        const char* shown;
    };
    // A hyphen with text on both sides means the name already carries its realm, so no qualifier
    // is added; one at the very start or end does not count. A qualifier made only of digits is
    // left out too, while "12a" is kept. account_label_qualifier returns just the part that
    // account_label puts in brackets, or an empty text when it adds none.
    for (const Case& c : std::vector<Case>{{"A-B", "Q", "A-B", ""},
                                           {"A", "Q", "A (Q)", "Q"},
                                           {"A", "123", "A", ""},
                                           {"A", "12a", "A (12a)", "12a"},
                                           {"-A", "Q", "-A (Q)", "Q"},
                                           {"A-", "Q", "A- (Q)", "Q"},
                                           {"A--B", "Q", "A--B", ""},
                                           {"A", "", "A", ""},
                                           {"Aldra", "Mistvale", "Aldra (Mistvale)", "Mistvale"}}) {
        EXPECT_EQ(account_label(c.name, c.qualifier), c.label) << c.name << "/" << c.qualifier;
        EXPECT_EQ(account_label_qualifier(c.name, c.qualifier), c.shown) << c.name << "/" << c.qualifier;
    }
}

TEST(AccountTexts, WhoHasItTexts) {
    EXPECT_EQ(items_matching_text("cloth"), "items matching \"cloth\"");
    EXPECT_EQ(no_holder_text("cloth"), "No saved character has \"cloth\" in its bags, bank, worn gear or mail.");
    EXPECT_EQ(who_has_it_count_text(1200, "Linen Cloth", 2), "1,200 Linen Cloth on 2 characters");
    EXPECT_EQ(who_has_it_count_text(1, items_matching_text("lin"), 1), "1 items matching \"lin\" on 1 character");
}

TEST(AccountTexts, FixedTextsAreWholeSentences) {
    namespace t = muster_empty_text;
    EXPECT_EQ(t::bank_saved_empty(), "The bank was empty when it was last open.");
    EXPECT_EQ(t::gear_never_saved(),
              "Worn gear not saved yet. It is saved when this character logs out or reloads with Corvane Zovor turned "
              "on.");
    EXPECT_EQ(t::search_prompt(), "Who has it? Type an item name or an item id");
    // search_prompt is checked by itself above and left out of this list because it does not end
    // with a full stop.
    for (const std::string& text : {t::bags_never_saved(),
                                    t::bags_saved_empty(),
                                    t::bank_never_seen(),
                                    t::bank_saved_empty(),
                                    t::character_without_details(),
                                    t::pickers_match_nothing(),
                                    t::gear_never_saved(),
                                    t::gold_never_saved(),
                                    t::no_gold_history(),
                                    t::mail_never_saved(),
                                    t::mailbox_empty(),
                                    t::no_characters(),
                                    t::game_not_found(),
                                    t::no_other_skills(),
                                    t::no_professions(),
                                    t::no_reputations(),
                                    t::played_time_never_saved(),
                                    t::professions_never_saved(),
                                    t::reputation_never_saved(),
                                    t::skills_never_saved(),
                                    t::muster_introduction(),
                                    t::newer_details_note(),
                                    t::search_as_of_note(),
                                    t::search_too_short()}) {
        // This has to be an ASSERT: calling back() on an empty string is undefined, so the test
        // must stop here.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.') << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace hub
