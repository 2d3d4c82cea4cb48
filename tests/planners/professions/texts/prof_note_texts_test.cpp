/*
 * Pins, word for word, the sentences that go with a profession plan: the planner's general notes,
 * what counts as owned, where prices come from, and what sending a plan will do or has done. Each
 * test passes plain inputs to a text function and compares the complete result, so a changed word,
 * a changed order of lines or a changed choice between variants shows up here. Small builders fill
 * in the records, and the time is an argument, which keeps the stated ages exact.
 */
#include "planners/professions/texts/prof_note_texts.h"

#include <gtest/gtest.h>

#include "planners/plans/plan_texts.h"

namespace hub {
namespace {

// These three notes appear in each expected list of PlannerNotes: this one opens it, and the luck
// and price notes close it in that order. A note about recipes goes directly after this one.
const char* const first_note =
    "Corvane Hub plans from what the game last saved. It cannot see where your character is, so it names no trainer "
    "or vendor; in the game the guide points you to the nearest one.";
const char* const luck_note =
    "The counts are what to expect: once a recipe turns yellow, a skill point is a matter of luck.";
const char* const price_note =
    "An item with \"no price yet\" is never given a made-up cost. The plan itself is still picked with the game's "
    "built-in estimate for it.";

// The recipe note depends on two flags. Without a character the recipe list flag changes nothing,
// so the first two rows expect the same three notes; with a character, the flag decides which of
// two recipe sentences is added as the second of four.
TEST(ProfNotes, PlannerNotes) {
    const struct {
        bool has_character;
        bool has_recipe_list;
        std::vector<std::string> notes;
    } cases[] = {
        {false, false, {first_note, luck_note, price_note}},
        {false, true, {first_note, luck_note, price_note}},
        {true,
         true,
         {first_note, "A recipe counts as known when the game has seen it in your profession window.", luck_note,
          price_note}},
        {true,
         false,
         {first_note,
          "Corvane Hub found no saved list of this character's recipes, so every recipe that does not come with the "
          "profession counts as still to learn.",
          luck_note, price_note}},
    };
    for (const auto& c : cases) {
        // Only the two flags are set; the rest of the plan keeps its defaults, so the notes must
        // not need any computed steps.
        ProfHubPlan plan;
        plan.has_character = c.has_character;
        plan.has_recipe_list = c.has_recipe_list;
        EXPECT_EQ(planner_notes(plan), c.notes) << c.has_character << c.has_recipe_list;
    }
}

// The label carries the realm while the saved name does not. The expected sentences use the bare
// name, so a text built from the label would fail.
CharacterRecord character(const char* name, double bank_seen) {
    CharacterRecord record;
    record.id = {"_forever_", "ACCOUNT", "Ravenholdt", name};
    record.label = std::string(name) + " (Ravenholdt)";
    record.bank_seen = bank_seen;
    return record;
}

// The sentence is put together from independent parts. The bank flag adds the bank and how old its
// contents may be. The others flag adds a clause picked by the count: zero or less says none was
// found, 1 uses the singular, and 2 or more the plural. With the others flag off, a count of 5
// leaves no trace.
TEST(ProfNotes, OwnedCounts) {
    // The null character is checked apart from the table, because the table's failure message
    // reads the name through the pointer. Both flags and the count of 3 are ignored here.
    EXPECT_EQ(owned_counts_note(nullptr, true, true, 3), "No character is chosen, so nothing counts as owned.");

    const CharacterRecord saved = character("Thalia", 1700000000);
    // Zero and, in the next record, a negative time both mean that the bank was not seen, and both
    // add the closing sentence about opening it once. The angle brackets must come through
    // unchanged, since the result is text and not markup.
    const CharacterRecord unsaved = character("Bo<b>", 0);
    const CharacterRecord never = character("Bo<b>", -1);
    const struct {
        const CharacterRecord* who;
        bool others;
        bool bank;
        int count;
        const char* text;
    } cases[] = {
        {&saved, false, false, 5,
         "\"Have\" counts Thalia's bags. Bags are as of the last logout or reload. Mail is not counted."},
        {&saved, false, true, 5,
         "\"Have\" counts Thalia's bags and bank. Bags are as of the last logout or reload; a bank is as of the last "
         "time it was open. Mail is not counted."},
        {&saved, true, false, 0,
         "\"Have\" counts Thalia's bags (no other character on the same realm and side was found). Bags are as of "
         "the last logout or reload. Mail is not counted."},
        {&saved, true, false, -2,
         "\"Have\" counts Thalia's bags (no other character on the same realm and side was found). Bags are as of "
         "the last logout or reload. Mail is not counted."},
        {&saved, true, false, 1,
         "\"Have\" counts Thalia's bags, and those of 1 other character on the same realm and side. Bags are as of "
         "the last logout or reload. Mail is not counted."},
        {&saved, true, true, 3,
         "\"Have\" counts Thalia's bags and bank, and those of 3 other characters on the same realm and side. Bags "
         "are as of the last logout or reload; a bank is as of the last time it was open. Mail is not counted."},
        // The name is the saved name, as plain text.
        {&unsaved, false, true, 0,
         "\"Have\" counts Bo<b>'s bags and bank. Bags are as of the last logout or reload; a bank is as of the last "
         "time it was open. Mail is not counted. Bo<b>'s bank has not been saved yet: open it once in the game."},
        {&never, true, true, 2,
         "\"Have\" counts Bo<b>'s bags and bank, and those of 2 other characters on the same realm and side. Bags "
         "are as of the last logout or reload; a bank is as of the last time it was open. Mail is not counted. "
         "Bo<b>'s bank has not been saved yet: open it once in the game."},
        // Without the bank the unsaved bank does not matter.
        {&unsaved, true, false, 0,
         "\"Have\" counts Bo<b>'s bags (no other character on the same realm and side was found). Bags are as of the "
         "last logout or reload. Mail is not counted."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(owned_counts_note(c.who, c.others, c.bank, c.count), c.text)
            << c.who->id.name << " others " << c.others << " bank " << c.bank << " count " << c.count;
}

// The same single price is put in for each kind, even for an empty one. Rows that expect "No
// auction prices" therefore show that the source kind decides the wording, not whether the price
// list is empty.
PlannerPrices prices(const char* kind, const char* name, bool several, double time) {
    PlannerPrices p;
    p.prices = {{2589, 120}};
    p.source_kind = kind;
    p.name = name;
    p.several = several;
    p.time = time;
    return p;
}

// The kind must match exactly: "House" and "scan " with a trailing space count as no source. Which
// of the two "none" texts follows depends on the game, where only the exact "forever" gets the
// first; an empty name or "Forever" gets the Classic one. An empty source name simply drops out of
// the sentence.
TEST(ProfNotes, PriceNote) {
    // A fixed moment handed to the function, so ages can be worked out from the rows: 600 seconds
    // back reads "10 minutes ago", 7200 "2 hours ago", and twice 86400 "2 days ago".
    constexpr double now = 1700000000;
    const char* const forever_none =
        "No auction prices yet. Corvane Hub gets them on the Auctions page, about once an hour while it is open. "
        "Vendor prices are still shown.";
    const char* const era_none =
        "No auction prices here: Classic has no shared price data, and Corvane Hub found no auction scan of yours. "
        "Vendor prices are still shown.";
    const struct {
        PlannerPrices prices;
        const char* game;
        const char* text;
    } cases[] = {
        {prices("house", "Horde", false, now - 600), "forever",
         "Prices: your Horde auction house, fetched 10 minutes ago. Lowest buyout each. Market data via the Blizzard "
         "Developer API."},
        {prices("house", "", false, now), "forever",
         "Prices: your auction house, fetched just now. Lowest buyout each. Market data via the Blizzard Developer "
         "API."},
        {prices("house", "Alliance", true, now - 7200), "forever",
         "Prices: Corvane Hub's best guess at your Alliance auction house (open the auction house in the game once to "
         "confirm it), fetched 2 hours ago. Lowest buyout each. Market data via the Blizzard Developer API."},
        {prices("house", "", true, now), "forever",
         "Prices: Corvane Hub's best guess at your auction house (open the auction house in the game once to confirm "
         "it), fetched just now. Lowest buyout each. Market data via the Blizzard Developer API."},
        {prices("scan", "Alliance", false, now - 2 * 86400), "era",
         "Prices: your own Alliance auction scan in the game, from 2 days ago. Lowest buyout each."},
        {prices("scan", "", false, now - 300), "era",
         "Prices: your own auction scan in the game, from 5 minutes ago. Lowest buyout each."},
        {prices("", "", false, 0), "forever", forever_none},
        {prices("", "", false, 0), "era", era_none},
        {prices("", "", false, 0), "", era_none},
        {prices("House", "Horde", false, now), "forever", forever_none},
        {prices("scan ", "Horde", false, now), "Forever", era_none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(planner_price_note(c.prices, c.game, now), c.text) << c.prices.source_kind << " / " << c.game;
}

// The rows fix which condition wins when several apply. The game comes first, so "era" without
// data still gets the Classic sentence. Missing data comes next, ahead of a missing character.
// After that a character must be chosen, and last there must be a plan.
TEST(ProfNotes, SendHint) {
    const CharacterRecord thalia = character("Thalia", 0);
    const char* const classic = "Send to game is for WoW Forever. A Classic plan is for reading here.";
    const char* const ready =
        "Sends the profession, the strategy and the goal to Thalia. The game reads them at login or /reload and works "
        "out the steps from your real skill. Nothing is crafted, bought or posted.";
    const char* const no_data =
        "This build has no profession data for WoW Forever, so there is no plan to send to the game.";
    const struct {
        const char* game;
        bool has_data;
        const CharacterRecord* who;
        bool planned;
        const char* text;
    } cases[] = {
        {"era", true, nullptr, false, classic},
        {"era", true, &thalia, true, classic},
        {"era", false, nullptr, false, classic},
        {"", true, &thalia, true, classic},
        {"forever", true, nullptr, true, "Choose a character to send this plan to the game."},
        {"forever", true, nullptr, false, "Choose a character to send this plan to the game."},
        {"forever", true, &thalia, true, ready},
        {"forever", true, &thalia, false, "Nothing to send yet."},
        {"forever", false, nullptr, false, no_data},
        {"forever", false, &thalia, false, no_data},
    };
    // The character may be null in this table, so the message prints a word for it and does not
    // read its name.
    for (const auto& c : cases)
        EXPECT_EQ(profession_send_hint(c.game, c.has_data, c.who, c.planned), c.text)
            << c.game << " data " << c.has_data << " " << (c.who ? "character" : "none") << " planned " << c.planned;
}

TEST(ProfNotes, SendResult) {
    // Passed to the successful sends below as well, where none of these lines may appear; a failed
    // send shows them as they are.
    const std::vector<std::string> outcome = {"Plans.lua could not be written.", "It is in use by another program."};

    lw::TextBlock not_sent =
        profession_send_result_text(false, "Thalia", "Mining", "fastest", 300, "scratch", outcome, "");
    EXPECT_EQ(not_sent.headline, "Not sent. Nothing in the game was changed.");
    EXPECT_EQ(not_sent.lines, outcome);
    // With no outcome lines there is nothing under the headline; no filler sentence is added.
    EXPECT_TRUE(profession_send_result_text(false, "", "", "", 0, "", {}, "").lines.empty());

    // Only the exact words "fastest" and "scratch" select those wordings. Other values fall back,
    // so the last row, with an empty strategy and a capital S, reads "Cheapest, from your skill".
    const struct {
        const char* strategy;
        const char* start_mode;
        int goal;
        const char* first;
    } cases[] = {
        {"fastest", "scratch", 300, "Mining: Fastest, from scratch, goal 300."},
        {"cheapest", "current", 225, "Mining: Cheapest, from your skill, goal 225."},
        {"", "Scratch", 150, "Mining: Cheapest, from your skill, goal 150."},
    };
    for (const auto& c : cases) {
        const lw::TextBlock sent =
            profession_send_result_text(true, "Thalia", "Mining", c.strategy, c.goal, c.start_mode, outcome, "");
        EXPECT_EQ(sent.headline, "Sent to the game for Thalia.");
        const std::vector<std::string> lines = {
            c.first, "Log in, or type /reload if you are already in the game. Mining then follows this plan.",
            "Corvane Hub only wrote the plan. It never crafts, buys or posts anything."};
        EXPECT_EQ(sent.lines, lines) << c.strategy << " " << c.start_mode;
    }

    // A plan file that could not be read was copied first: the same sentence as every send path.
    const std::string copy = "/data/plans-unreadable-forever-2026-01-02_03-04-05.lua";
    // Three regular lines plus the one about the copy make four. The size is asserted first, which
    // stops the test before the last line of a shorter list is read.
    const lw::TextBlock kept = profession_send_result_text(true, "Thalia", "Mining", "", 300, "", outcome, copy);
    ASSERT_EQ(kept.lines.size(), 4u);
    // Compared with the shared function's result and not with a literal, so its wording can change
    // without touching this test.
    EXPECT_EQ(kept.lines.back(), unreadable_copy_kept_text(copy));
    // On a failed send the path of the copy adds no line, even though one was given.
    EXPECT_EQ(profession_send_result_text(false, "Thalia", "Mining", "", 300, "", outcome, copy).lines, outcome);
}

}  // namespace
}  // namespace hub
