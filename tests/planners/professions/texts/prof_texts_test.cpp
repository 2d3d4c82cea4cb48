/*
 * Pins the short texts of the profession page: fixed labels, names for the game and strategy
 * words, joined lists and prices that may be missing. The functions take plain values, so the
 * tests need no plan.
 */
#include "planners/professions/texts/prof_texts.h"

#include <gtest/gtest.h>

namespace hub {
namespace {

TEST(ProfTexts, FixedLabels) {
    // The plan summary uses the same sentence as its headline when there is no plan and no
    // message, so a change of wording has to reach the tests of both.
    EXPECT_EQ(choose_profession_text(), "Choose a profession to see its plan.");
    EXPECT_EQ(no_character_item_text(), "No character (type a skill)");
    EXPECT_EQ(send_to_game_label(), "Send to game");
    EXPECT_EQ(profession_page_lead(),
              "Work out how to raise a profession: what to make, how many times, when to visit a trainer and what to "
              "buy. Corvane Hub only reads and plans here. It never crafts, buys or posts anything.");
}

// Words are compared byte for byte: a near miss takes the other branch.
TEST(ProfTexts, GameAndStrategyWords) {
    // Each word goes through all three functions, so a word that one of them knows is also tried
    // on those that do not. "fastest" is a strategy but reads "Classic" as a game, and "forever"
    // reads "Cheapest" as a strategy.
    const struct {
        const char* word;
        const char* game;
        const char* strategy;
        const char* description;
    } cases[] = {
        {"forever", "WoW Forever", "Cheapest", "The least gold: make bolts and bars yourself and gather what you can."},
        {"fastest", "Classic", "Fastest", "The fewest crafts and trips: buy more at the auction house."},
        {"era", "Classic", "Cheapest", "The least gold: make bolts and bars yourself and gather what you can."},
        {"Forever", "Classic", "Cheapest", "The least gold: make bolts and bars yourself and gather what you can."},
        {"Fastest", "Classic", "Cheapest", "The least gold: make bolts and bars yourself and gather what you can."},
        {"", "Classic", "Cheapest", "The least gold: make bolts and bars yourself and gather what you can."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profession_game_label(c.word), c.game) << c.word;
        EXPECT_EQ(strategy_label(c.word), c.strategy) << c.word;
        EXPECT_EQ(strategy_description(c.word), c.description) << c.word;
    }
}

TEST(ProfTexts, NoDataForAGame) {
    // The sentence must use the same display names as profession_game_label, so "era" appears as
    // Classic.
    EXPECT_EQ(no_profession_data_text("forever"), "No profession data for WoW Forever in this build.");
    EXPECT_EQ(no_profession_data_text("era"), "No profession data for Classic in this build.");
}

// Empty entries are kept and still get their separator, so {"", "a"} gives ", a". Only an empty
// list gives an empty text.
TEST(ProfTexts, CommaList) {
    const struct {
        std::vector<std::string> texts;
        const char* joined;
    } cases[] = {
        {{}, ""},
        {{"Elwynn Forest"}, "Elwynn Forest"},
        {{"Elwynn Forest", "Westfall (high level)", "Duskwood"}, "Elwynn Forest, Westfall (high level), Duskwood"},
        {{"", "a"}, ", a"},
        {{"a", ""}, "a, "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comma_list_text(c.texts), c.joined);
}

TEST(ProfTexts, PriceOrNone) {
    // A missing price and a price of 0 must stay apart: the second is a known amount and reads
    // "0c".
    EXPECT_EQ(price_or_none_text(std::nullopt), "no price yet");
    EXPECT_EQ(price_or_none_text(0), "0c");
    EXPECT_EQ(price_or_none_text(12000), "1g 20s");
    // 10203 copper is 1 gold, 2 silver and 3 copper, without padding zeros.
    EXPECT_EQ(price_or_none_text(10203), "1g 2s 3c");
}

}  // namespace
}  // namespace hub
