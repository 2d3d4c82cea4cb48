/*
 * Builds the explanatory texts around a plan: its notes, what the owned counts include, where
 * prices come from, and the hint and result of a send. The functions hold no state, do not depend
 * on each other and work only from their arguments; the current time is passed in too. Most of the
 * choices are chains of early returns, so the order of the tests decides which sentence wins, and
 * the last return catches whatever no test named.
 */
#include "planners/professions/texts/prof_note_texts.h"

#include <cstdint>

#include "hub/account/account_texts.h"
#include "hub/prices/prices_status.h"
#include "planners/plans/plan_texts.h"
#include "planners/professions/texts/prof_texts.h"

namespace hub {

// Gives three notes without a character and four with one, because what is known of recipes only
// makes sense for a character.
std::vector<std::string> planner_notes(const ProfHubPlan& plan) {
    std::vector<std::string> notes;
    notes.emplace_back(
        "Corvane Hub plans from what the game last saved. It cannot see where your character is, so it names no "
        "trainer or vendor; in the game the guide points you to the nearest one.");
    if (plan.has_character) {
        if (plan.has_recipe_list) {
            notes.emplace_back("A recipe counts as known when the game has seen it in your profession window.");
        } else {
            notes.emplace_back(
                "Corvane Hub found no saved list of this character's recipes, so every recipe that does not come with "
                "the profession counts as still to learn.");
        }
    }
    notes.emplace_back("The counts are what to expect: once a recipe turns yellow, a skill point is a matter of luck.");
    notes.emplace_back(
        "An item with \"no price yet\" is never given a made-up cost. The plan itself is still picked with the game's "
        "built-in estimate for it.");
    return notes;
}

// Joins clauses in a fixed order: the bank comes before the other characters so that "those of"
// covers bags and bank alike. With the bank and 2 others counted it reads: bags and bank, and
// those of 2 other characters on the same realm and side.
std::string owned_counts_note(const CharacterRecord* character, bool count_others, bool count_bank, int others) {
    if (!character) return "No character is chosen, so nothing counts as owned.";
    const std::string& name = character->id.name;
    std::string text = "\"Have\" counts " + name + "'s bags";
    if (count_bank) text += " and bank";
    if (count_others) {
        // Takes counts below 0 as none found, which also keeps them from the unsigned cast below,
        // where -1 would wrap into a huge number.
        if (others <= 0) {
            text += " (no other character on the same realm and side was found)";
        } else {
            text += ", and those of " +
                    count_text(static_cast<std::uint64_t>(others), "other character", "other characters") +
                    " on the same realm and side";
        }
    }
    text += ". Bags are as of the last logout or reload";
    if (count_bank) text += "; a bank is as of the last time it was open";
    text += ". Mail is not counted.";
    // Tests the chosen character's bank only; a bank never saved for one of the others is not
    // mentioned. Without count_bank the warning would be about something the counts leave out.
    if (count_bank && !(character->bank_seen > 0)) {
        text += " " + name + "'s bank has not been saved yet: open it once in the game.";
    }
    return text;
}

// The price source is tested before the game, so the game matters only when there are no auction
// prices. A source_kind other than the exact "house" or "scan", empty included, counts as no
// prices.
std::string planner_price_note(const PlannerPrices& prices, std::string_view game, double now) {
    if (prices.source_kind == "house") {
        // An empty name drops its space with it, so the sentence reads "your auction house"
        // without a gap.
        const std::string house = prices.name.empty() ? "auction house" : prices.name + " auction house";
        // With several matching houses the choice is uncertain, so the text calls it a guess and
        // says how to settle it.
        std::string text = prices.several ? "Prices: Corvane Hub's best guess at your " + house +
                                                " (open the auction house in the game once to confirm it)"
                                          : "Prices: your " + house;
        return text + ", fetched " + price_age_text(prices.time, now) +
               ". Lowest buyout each. Market data via the Blizzard Developer API.";
    }
    if (prices.source_kind == "scan") {
        return "Prices: your own " + (prices.name.empty() ? std::string() : prices.name + " ") +
               "auction scan in the game, from " + price_age_text(prices.time, now) + ". Lowest buyout each.";
    }
    if (game == "forever") {
        return "No auction prices yet. Corvane Hub gets them on the Auctions page, about once an hour while it is "
               "open. Vendor prices are still shown.";
    }
    return "No auction prices here: Classic has no shared price data, and Corvane Hub found no auction scan of "
           "yours. Vendor prices are still shown.";
}

// Reports the first obstacle only, in the order game, data, character, plan. The null test must
// stay ahead of the planned branch, which reads the character's name.
std::string profession_send_hint(std::string_view game, bool has_data, const CharacterRecord* character, bool planned) {
    if (game != "forever") return "Send to game is for WoW Forever. A Classic plan is for reading here.";
    // Asking for a character would promise a send that cannot happen.
    if (!has_data) return "This build has no profession data for WoW Forever, so there is no plan to send to the game.";
    if (!character) return "Choose a character to send this plan to the game.";
    if (planned) {
        return "Sends the profession, the strategy and the goal to " + character->id.name +
               ". The game reads them at login or /reload and works out the steps from your real skill. Nothing is "
               "crafted, bought or posted.";
    }
    return "Nothing to send yet.";
}

// Describes the send from the arguments alone; the written plan is not read back. The outcome
// lines are used only on failure, and kept_copy only on success.
lw::TextBlock profession_send_result_text(bool sent, std::string_view character, std::string_view profession,
                                          std::string_view strategy, int goal, std::string_view start_mode,
                                          const std::vector<std::string>& outcome_lines, const std::string& kept_copy) {
    lw::TextBlock text;
    if (!sent) {
        text.headline = "Not sent. Nothing in the game was changed.";
        text.lines = outcome_lines;
        return text;
    }
    const std::string name(profession);
    text.headline = "Sent to the game for " + std::string(character) + ".";
    // Any start mode other than the exact "scratch" reads as "from your skill". A scratch plan to
    // 300 ends with "from scratch, goal 300."
    text.lines.push_back(name + ": " + strategy_label(strategy) + ", " +
                         (start_mode == "scratch" ? "from scratch" : "from your skill") + ", goal " +
                         std::to_string(goal) + ".");
    text.lines.push_back("Log in, or type /reload if you are already in the game. " + name +
                         " then follows this plan.");
    text.lines.push_back("Corvane Hub only wrote the plan. It never crafts, buys or posts anything.");
    // The same sentence as every other send that kept one.
    if (!kept_copy.empty()) text.lines.push_back(unreadable_copy_kept_text(kept_copy));
    return text;
}

}  // namespace hub
