/*
 * Works out what a finished set of segments consumes, costs and takes in time, and writes it into
 * the result. For crafting, the reagents of the segments are gathered as needs, the ones better
 * made are replaced by their own reagents, and what remains becomes the shopping list; recipes and
 * tools follow. Gathering and fishing need only an attempt count and the tools. The steps share
 * the needs, the made counts and the running totals, so their order matters.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "planners/professions/planner/plan_math.h"
#include "planners/professions/planner/planner.h"

namespace hub {

namespace {

using Counts = std::map<std::int64_t, std::int64_t>;

constexpr int intermediate_rounds = 4;

bool makes_itself(const ItemSource& source) {
    return (source.way == "craft" || source.way == "smelt") && source.recipe != nullptr;
}

struct Totals {
    double cost = 0;
    double time = 0;
};

// The usage is booked twice, per segment for display and in needs for the whole plan: 20 crafts
// with 3 of a reagent add 60 to both. What the crafts produce goes into made, where a later need
// can draw on it.
void segment_materials(const Planner& planner, PlannerResult& result, Counts& needs, Counts& made, Totals& totals) {
    for (ProfSegment& segment : result.segments) {
        if (segment.recipe == nullptr) continue;
        const std::int64_t crafts = segment.count;
        for (const Reagent& reagent : segment.recipe->reagents) {
            const std::int64_t used = plan_math::mul(reagent_count(reagent), crafts);
            segment.materials[reagent.item] = plan_math::add(segment.materials[reagent.item], used);
            needs[reagent.item] = plan_math::add(needs[reagent.item], used);
        }
        // A recipe whose makes is 0 yields no item to count.
        if (segment.recipe->makes != 0)
            made[segment.recipe->makes] =
                plan_math::add(made[segment.recipe->makes], plan_math::mul(made_per_craft(*segment.recipe), crafts));
        totals.time += static_cast<double>(crafts) * planner.numbers.secondsPerCraft;
    }
}

// Reagents the plan would rather make than buy are made, and their own reagents join the needs.
void intermediates(Planner& planner, PlannerResult& result, const Profession& profession, Counts& needs, Counts& made,
                   Totals& totals) {
    // One round opens the reagents added by the round before, so a chain of intermediates unfolds
    // level by level. Four rounds also end recipes that feed each other; whatever is still in
    // needs then goes to the shopping list as it stands.
    for (int round = 0; round < intermediate_rounds; ++round) {
        // The loop below erases from needs and adds to it, so it walks a copy of the keys.
        // Reagents new to needs wait for the next round.
        std::vector<std::int64_t> items;
        for (const auto& [item, count] : needs)
            items.push_back(item);
        bool met_made = false;
        for (std::int64_t item : items) {
            auto need = needs.find(item);
            if (need == needs.end()) continue;
            const std::int64_t wanted = need->second;
            const ItemSource source = planner.pick_recipe(profession, item, 0);
            if (!makes_itself(source)) continue;
            met_made = true;
            const ProfRecipe& recipe = *source.recipe;
            auto already = made.find(item);
            const std::int64_t from_crafts = already == made.end() ? 0 : already->second;
            // Recorded even when nothing is missing, because the plan steps look here to tell made
            // materials from bought ones.
            result.made[item] = MadeMaterial{item, wanted, source.way, &recipe};
            // The wanted amount was copied out above, as erasing makes the iterator unusable.
            needs.erase(need);
            // Crafts of the plan and owned stock cover the need first: 50 wanted, 20 made and 6
            // owned leave 24, which is 12 crafts at two per craft.
            const std::int64_t missing = plan_math::sub(plan_math::sub(wanted, from_crafts), planner.owned_count(item));
            if (missing <= 0) continue;
            const std::int64_t crafts = plan_math::ceil_div(missing, made_per_craft(recipe));
            made[item] = plan_math::add(made[item], plan_math::mul(made_per_craft(recipe), crafts));
            for (const Reagent& reagent : recipe.reagents)
                needs[reagent.item] =
                    plan_math::add(needs[reagent.item], plan_math::mul(crafts, reagent_count(reagent)));
            totals.time += static_cast<double>(crafts) * planner.numbers.secondsPerCraft;
        }
        if (!met_made) break;
    }
}

// Takes the needs that are left once the intermediates are opened. Owned stock is subtracted here,
// and a surplus gives a to_buy of 0 and not a negative number.
void shopping_list(Planner& planner, PlannerResult& result, const Profession& profession, const Counts& needs,
                   Totals& totals) {
    for (const auto& [item, needed] : needs) {
        const std::int64_t owned = planner.owned_count(item);
        const ItemSource source = planner.pick_recipe(profession, item, 0);
        const PriceWithSource price = planner.item_price(item);
        const std::int64_t short_by = plan_math::sub(needed, owned);
        ShoppingRow row{item,
                        planner.data.item_name(item),
                        needed,
                        owned,
                        short_by >= 1 ? short_by : 0,
                        price.price,
                        price.source,
                        source.way};
        // Mined materials cost no money, but the time their source takes is still counted on the
        // next line.
        if (source.way != "mine") totals.cost += static_cast<double>(row.to_buy) * price.price;
        totals.time += static_cast<double>(row.to_buy) * source.time;
        result.shopping[item] = std::move(row);
    }
}

void recipes_to_learn(const Planner& planner, PlannerResult& result, Totals& totals) {
    std::set<const ProfRecipe*> listed;
    for (const ProfSegment& segment : result.segments) {
        const ProfRecipe* recipe = segment.recipe;
        // The insert both tests and marks, so a recipe used by several segments is listed once,
        // with the skill of the first one.
        if (recipe == nullptr || !listed.insert(recipe).second) continue;
        if (planner.recipe_known(*recipe)) continue;
        LearnSource learn = planner.learn_source(*recipe);
        // A vendor's recipe sold only on the other side is still shown as a vendor's.
        if (learn.way == "drop" && recipe->source == "vendor") learn.way = "vendor";
        result.recipes_to_learn.push_back(RecipeToLearn{recipe, segment.from, learn.way, learn.cost});
        totals.cost += static_cast<double>(learn.cost);
    }
}

// A tool is listed once, at the start of the first segment that needs it. When one of the
// profession's own recipes makes it, made_by points to that recipe and materials_pass leaves its
// price out of the cost.
void craft_tools(Planner& planner, PlannerResult& result, const Profession& profession) {
    const std::map<std::int64_t, const ProfRecipe*>& products = planner.recipes_by_product(profession);
    std::set<std::int64_t> listed;
    for (const ProfSegment& segment : result.segments) {
        if (segment.recipe == nullptr) continue;
        for (std::int64_t tool : segment.recipe->tools) {
            if (!listed.insert(tool).second) continue;
            auto maker = products.find(tool);
            result.tools.push_back(ToolRow{tool, planner.data.item_name(tool), segment.from,
                                           planner.owned_count(tool) > 0,
                                           maker == products.end() ? nullptr : maker->second});
        }
    }
}

// These tools are needed from the start and have no maker, so each one not owned is priced as
// bought.
void profession_tools(const Planner& planner, PlannerResult& result, const Profession& profession) {
    std::set<std::int64_t> listed;
    for (std::int64_t tool : profession.tools) {
        if (!listed.insert(tool).second) continue;
        result.tools.push_back(
            ToolRow{tool, planner.data.item_name(tool), result.start, planner.owned_count(tool) > 0, nullptr});
    }
}

// Planner numbers far outside the shipped ones could make a sum infinite; a plan shows a number.
double finite(double value) {
    // Tested first because clamp would hand not-a-number back unchanged: its comparisons are all
    // false.
    if (std::isnan(value)) return 0;
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

std::int64_t sum_of_counts(const std::vector<ProfSegment>& segments) {
    std::int64_t sum = 0;
    for (const ProfSegment& segment : segments)
        sum = plan_math::add(sum, segment.count);
    return sum;
}

}  // namespace

void materials_pass(Planner& planner, PlannerResult& result, const Profession& profession) {
    Totals totals;
    // Training fees count for every kind of profession.
    for (const RankTraining& training : result.trainings)
        if (training.rank != nullptr) totals.cost += static_cast<double>(training.rank->fee);

    if (result.kind == "crafting") {
        Counts needs;
        Counts made;
        segment_materials(planner, result, needs, made, totals);
        intermediates(planner, result, profession, needs, made, totals);
        shopping_list(planner, result, profession, needs, totals);
        recipes_to_learn(planner, result, totals);
        craft_tools(planner, result, profession);
    } else if (result.kind == "gathering") {
        result.gathers = sum_of_counts(result.segments);
        totals.time = static_cast<double>(result.gathers) * planner.numbers.secondsPerNode;
        profession_tools(planner, result, profession);
    } else {
        result.catches = sum_of_counts(result.segments);
        totals.time = static_cast<double>(result.catches) * planner.numbers.secondsPerCatch;
        profession_tools(planner, result, profession);
    }

    // Has to follow the branches above, which fill the tool list.
    for (const ToolRow& tool : result.tools)
        if (!tool.owned && tool.made_by == nullptr) totals.cost += planner.item_price(tool.item).price;

    result.total_cost = finite(totals.cost);
    result.total_time = finite(totals.time);
}

}  // namespace hub
