/*
 * Turns a plan step or a material row into the text of single table cells. The step functions
 * switch on the step's kind and hand the longer wordings to the helpers in the unnamed namespace.
 * A field's meaning can depend on the kind: count is a number of crafts, gathers or casts, but for
 * a tool 0 means it is already owned. Unknown kinds and sources end in a general text or an empty
 * cell instead of an error.
 */
#include "planners/professions/texts/prof_step_texts.h"

#include <cstdint>
#include <string>
#include <vector>

#include "auction/money/money_text.h"
#include "hub/account/account_texts.h"
#include "planners/professions/texts/prof_texts.h"

namespace hub {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }

// count_text counts from 0 up; a count below 0 would otherwise wrap into a huge number.
std::string signed_count_text(std::int64_t n, std::string_view singular, std::string_view plural) {
    // The plural serves every count below 0, so -1 gives "-1 times".
    if (n < 0) return number(n) + " " + std::string(plural);
    return count_text(static_cast<std::uint64_t>(n), singular, plural);
}

// The rank and level parts are shared, and the source picks only the opening. Journeyman Mining
// with cap 150 and level 10 from a trainer reads: "Visit a trainer: learn Journeyman Mining (skill
// up to 150). Needs character level 10."
std::string training_text(const ProfPlanStep& step, std::string_view profession) {
    const std::string rank = step.name + " " + std::string(profession) + " (skill up to " + number(step.cap) + ").";
    // Every character is at least level 1, so a minimum of 0 or 1 demands nothing and is left out.
    const std::string level =
        step.min_level >= 2 ? " Needs character level " + number(step.min_level) + "." : std::string();
    // The detail is the book's name here and the quest's title below; when it is empty a general
    // phrase keeps the sentence whole.
    if (step.source == "book") {
        return "Buy and read " + (step.detail.empty() ? std::string("the book") : step.detail) + ": " + rank + level;
    }
    if (step.source == "quest") {
        return "Do the quest " + (step.detail.empty() ? std::string("for this rank") : "\"" + step.detail + "\"") +
               ": " + rank + level;
    }
    return "Visit a trainer: learn " + rank + level;
}

// Limited stock is mentioned for vendors only. A source that is neither trainer nor vendor is
// worded as a recipe to find.
std::string recipe_text(const ProfPlanStep& step) {
    if (step.source == "trainer") return "Learn the recipe " + step.name + " from a trainer.";
    if (step.source == "vendor") {
        return "Buy the recipe for " + step.name + " from a vendor" + (step.limited ? " (limited stock)." : ".");
    }
    return "Find the recipe for " + step.name + ": enemies drop it, and the auction house may have it.";
}

std::string tool_text(const ProfPlanStep& step) {
    // Tested first, so an owned tool is never described as one to make or get.
    if (step.count == 0) return step.name + ": you already have it. Keep it in your bags.";
    return (step.made_by_profession ? "Make a " : "Get a ") + step.name + ": the next steps need it in your bags.";
}

std::string gather_text(const ProfPlanStep& step, std::string_view profession) {
    // The names must match exactly; any other profession gets "Mine".
    const char* verb = profession == "Herbalism" ? "Pick" : profession == "Skinning" ? "Skin" : "Mine";
    std::string text = std::string(verb) + " about " + number(step.count) + " x " + step.name;
    if (step.zones.empty()) return text + ".";
    return text + " in " + comma_list_text(step.zones) + ".";
}

// Cost is what the priced materials come to, and unpriced is how many are missing from it. A cost
// of 0 means "nothing to buy" only when nothing is unpriced; with 2 unpriced the zero is shown as
// money, followed by "+ 2 with no price yet".
std::string craft_cost_text(const ProfPlanStep& step) {
    if (!step.cost) return "no price yet";
    if (step.unpriced <= 0) return *step.cost == 0 ? "nothing to buy" : lw::money_text(*step.cost);
    return lw::money_text(*step.cost) + " + " + number(step.unpriced) + " with no price yet";
}

}  // namespace

std::string step_text(const ProfPlanStep& step, std::string_view profession) {
    // The kind is a plain int, so a value outside the enum can arrive; it falls to the default and
    // shows the bare name.
    switch (step.kind) {
        case ProfPlanStep::training:
            return training_text(step, profession);
        case ProfPlanStep::recipe:
            return recipe_text(step);
        case ProfPlanStep::tool:
            return tool_text(step);
        case ProfPlanStep::craft:
            if (step.enchant) return "Cast " + step.name + " " + signed_count_text(step.count, "time", "times") + ".";
            return "Make " + number(step.count) + " x " + step.name + ".";
        case ProfPlanStep::gather:
            return gather_text(step, profession);
        case ProfPlanStep::fish:
            return "Fish about " + signed_count_text(step.count, "time", "times") + " in " + step.name + ".";
        default:
            return step.name;
    }
}

std::string step_skill_text(const ProfPlanStep& step) {
    if (step.from == step.to) return "at " + number(step.from);
    return number(step.from) + " - " + number(step.to);
}

std::string material_list_text(const ProfPlanStep& step) {
    std::vector<std::string> parts;
    parts.reserve(step.materials.size());
    for (const StepMaterial& material : step.materials) {
        // The mark tells materials crafted along the way from those to obtain.
        parts.push_back(number(material.count) + " " + material.name + (material.made ? " (you make these)" : ""));
    }
    return comma_list_text(parts);
}

std::string material_cost_text(const ProfPlanStep& step) {
    switch (step.kind) {
        case ProfPlanStep::training:
        case ProfPlanStep::recipe:
            // An unknown fee leaves the cell empty, while a known fee of 0 is stated as "no fee".
            if (!step.cost) return {};
            return *step.cost == 0 ? "no fee" : lw::money_text(*step.cost);
        case ProfPlanStep::tool:
            // An owned tool costs nothing, and one the profession makes is paid for in its materials.
            if (step.count != 0 && !step.made_by_profession) return price_or_none_text(step.cost);
            return {};
        case ProfPlanStep::craft:
            return craft_cost_text(step);
        default:
            return {};
    }
}

// The order settles overlaps: mine and vendor rows ignore the later flags, and disenchanting wins
// when enemies drop the item too. A row with source "none" gets an auction house label as well.
std::string material_source_label(const MaterialRow& row) {
    if (row.source == "mine") return "Mine it yourself";
    if (row.source == "vendor") return row.limited ? "Vendor (limited stock)" : "Vendor";
    if (row.disenchant) return "Auction house, or disenchant";
    if (row.enemies_drop_it) return "Auction house, or enemies drop it";
    return "Auction house";
}

}  // namespace hub
