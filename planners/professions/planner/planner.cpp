/*
 * Answers the questions the skill search asks: how best to come by an item, whether a recipe can
 * be used and how likely an attempt is to raise the skill. A price goes from the data or the
 * auction lookup into pick_recipe, which weighs buying against crafting, smelting and mining. It
 * and craft_cost call each other for the reagents, with a depth that ends the recursion. The score
 * turns copper and seconds into one number, so that these ways compare under the chosen strategy.
 * The recipe tables by product are built on first use and kept; the other answers are worked out
 * afresh from the data and the input.
 */
#include "planners/professions/planner/planner.h"

#include <algorithm>
#include <cmath>

#include "planners/professions/planner/plan_math.h"

namespace hub {

namespace {

// Seconds to come by one item: a trip to the auction house is longer than one to a vendor, and
// longer still for what enemies drop, as fewer are listed.
constexpr double auction_time_with_farm = 25;
constexpr double auction_time = 12;
constexpr double vendor_time = 2;
// In fastest mode a second scores 100 and a copper 0.02, so one second saved outweighs up to 5000
// copper.
constexpr double fastest_money_weight = 0.02;
constexpr double fastest_time_weight = 100;
constexpr double ore_price_share = 0.3;  // what mining one ore costs against buying it

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The chance is full below yellow, then falls in a straight line towards grey; green plays no
// part. With yellow 50 and grey 80, skill 49 gives 1, skill 65 gives 15 / 30 = 0.5 and skill 79
// gives 1 / 30. The 64-bit subtraction keeps extreme levels from overflowing an int.
double skill_chance(const SkillLevels& levels, int skill) {
    if (skill < levels.learn || skill >= levels.grey) return 0;
    if (skill < levels.yellow) return 1;
    // yellow <= skill < grey, so grey - yellow is at least 1.
    return static_cast<double>(static_cast<std::int64_t>(levels.grey) - skill) /
           static_cast<double>(static_cast<std::int64_t>(levels.grey) - levels.yellow);
}

Planner::Planner(const ProfData& data_in, const PlannerInput& input_in)
    : data(data_in),
      input(input_in),
      numbers(data_in.engine),
      fastest(input_in.strategy == "fastest"),
      mining(data_in.find_profession("Mining")) {
    // Without Mining the smelting index stays empty, and pick_recipe skips smelting on the same
    // null test.
    if (mining == nullptr) return;
    // The last smelting recipe of a bar wins, as the in-game planner fills its table.
    for (const ProfRecipe& recipe : mining->smelting)
        if (recipe.makes != 0) smelting_index_[recipe.makes] = &recipe;
}

// Lower is better. It takes the weighted time, so that a way can count its seconds differently
// while the plain time beside it stays as it is.
double Planner::score(double money, double weighted_time) const {
    if (fastest) return fastest_money_weight * money + fastest_time_weight * weighted_time;
    return money + numbers.copperPerSecond * weighted_time;
}

std::optional<DataPrice> Planner::data_price(std::int64_t item) const {
    const ProfItem* found = data.find_item(item);
    if (found == nullptr) return std::nullopt;
    // A side other than "H" is read as the A side. The other side's price is still a usable
    // figure, but this character can't pay it at a vendor, so it goes out as a guess. With neither
    // side priced, the general price below applies.
    if (found->hasSidePrice && !input.side.empty()) {
        const bool horde = input.side == "H";
        const std::optional<std::int64_t>& own = horde ? found->sidePriceH : found->sidePriceA;
        const std::optional<std::int64_t>& other = horde ? found->sidePriceA : found->sidePriceH;
        if (own) return DataPrice{*own, "vendor"};
        if (other) return DataPrice{*other, "guess"};
    }
    if (!found->hasPrice) return std::nullopt;
    return DataPrice{found->price, found->priceSource.empty() ? std::string("guess") : found->priceSource};
}

// The first of these wins: a vendor price in the data, the auction lookup, another price in the
// data, then 0. Callers must read the source, as a price of 0 alone does not tell a free item from
// an unpriced one.
PriceWithSource Planner::item_price(std::int64_t item) const {
    std::optional<DataPrice> from_data = data_price(item);
    if (from_data && from_data->source == "vendor") return {static_cast<double>(from_data->price), "vendor"};
    if (input.price_lookup) {
        // A price below 0 is no price; a lookup should never give one.
        if (std::optional<std::int64_t> copper = input.price_lookup(item); copper && *copper >= 0)
            return {static_cast<double>(*copper), "auction"};
    }
    if (from_data) return {static_cast<double>(from_data->price), from_data->source};
    return {0, "unknown"};
}

bool Planner::vendor_limited(std::int64_t item) const {
    const ProfItem* found = data.find_item(item);
    if (found == nullptr) return false;
    // For an item priced by side, a missing own-side price is what makes it limited, and its
    // limited flag is not read. pick_recipe then counts it as an auction purchase.
    if (found->hasSidePrice && !input.side.empty())
        return !(input.side == "H" ? found->sidePriceH : found->sidePriceA).has_value();
    return found->limited;
}

std::int64_t Planner::owned_count(std::int64_t item) const {
    auto found = input.owned.find(item);
    return found == input.owned.end() ? 0 : found->second;
}

std::optional<std::int64_t> Planner::buy_price(std::int64_t item) const {
    PriceWithSource price = item_price(item);
    // Guesses and unknown prices are good enough to compare ways with, but not to state as what
    // the item costs to buy.
    if (price.source != "vendor" && price.source != "auction") return std::nullopt;
    return plan_math::round_whole(price.price);
}

// The cache is keyed by the profession's address, so professions must stay in place while the
// planner lives. Adding to a std::map leaves its other entries where they are, so a recursive call
// may add Mining's table while an outer one still holds this reference.
const std::map<std::int64_t, const ProfRecipe*>& Planner::recipes_by_product(const Profession& profession) {
    auto found = product_cache_.find(&profession);
    if (found != product_cache_.end()) return found->second;
    std::map<std::int64_t, const ProfRecipe*>& products = product_cache_[&profession];
    for (const ProfRecipe& recipe : profession.recipes)
        if (recipe.makes != 0) products.emplace(recipe.makes, &recipe);  // the first one stays
    return products;
}

// The result is for one whole craft, however many items it makes; pick_recipe divides it by the
// yield. The depth reaches the reagents unchanged, so a caller going one level down must raise it
// first. Two reagents from a vendor add 2 * 2 = 4 seconds to the craft's own.
ItemSource Planner::craft_cost(const Profession& profession, const ProfRecipe& recipe, int depth) {
    ItemSource cost;
    cost.time = numbers.secondsPerCraft;
    cost.weighted_time = numbers.secondsPerCraft;
    for (const Reagent& reagent : recipe.reagents) {
        const ItemSource part = pick_recipe(profession, reagent.item, depth);
        const double n = static_cast<double>(reagent_count(reagent));
        cost.money += n * part.money;
        cost.time += n * part.time;
        cost.weighted_time += n * part.weighted_time;
    }
    return cost;
}

// Buying is the starting point, and each other way replaces it only if it compares better; all
// figures are for a single item. The depth bound also ends loops where two recipes make each
// other's reagents: starting at 0, an item can be crafted at depths 0, 1 and 2, and at 3 it is
// bought.
ItemSource Planner::pick_recipe(const Profession& profession, std::int64_t item, int depth) {
    const PriceWithSource price = item_price(item);
    ItemSource best;
    if (price.source != "vendor" || vendor_limited(item)) {
        const ProfItem* known = data.find_item(item);
        const bool farmed = known != nullptr && !known->farm.empty();
        // An auction price is scaled by the reliability factor, while a vendor's is taken as it
        // is.
        best.money = price.price * numbers.reliability;
        best.time = best.weighted_time = farmed ? auction_time_with_farm : auction_time;
        best.way = "ah";
    } else {
        best.money = price.price;
        best.time = best.weighted_time = vendor_time;
        best.way = "vendor";
    }

    if (depth <= deepest_craft) {
        const std::map<std::int64_t, const ProfRecipe*>& products = recipes_by_product(profession);
        if (auto made = products.find(item); made != products.end()) {
            const ProfRecipe& recipe = *made->second;
            // A craft of 90 copper that makes 3 items costs 30 for each. The yield is at least 1,
            // so the divisions below are sound.
            const double per = static_cast<double>(made_per_craft(recipe));
            const ItemSource whole = craft_cost(profession, recipe, depth + 1);
            const double money = whole.money / per;
            const double time = whole.time / per;
            const double weighted = whole.weighted_time / per;
            bool take = false;
            if (fastest) {
                take = score(money, weighted) < score(best.money, best.weighted_time);
            } else {
                // A craft that costs no more copper is taken whatever its time; a dearer one must
                // make up for it in time. At 1 copper a second, crafting for 110 copper in 5
                // seconds beats buying for 100 in 25, as 115 < 125.
                take = best.money >= money || money + numbers.copperPerSecond * weighted <
                                                  best.money + numbers.copperPerSecond * best.weighted_time;
            }
            if (take) best = ItemSource{money, time, weighted, "craft", &recipe};
        }

        // Smelting is open to whichever profession is planned, and competes with the best way so
        // far, which may already be the craft. Its reagents are looked up among Mining's recipes,
        // not the planned profession's.
        if (input.mine_own && mining != nullptr) {
            if (auto smelt = smelting_index_.find(item); smelt != smelting_index_.end()) {
                const ProfRecipe& recipe = *smelt->second;
                ItemSource smelted;
                smelted.time = smelted.weighted_time = numbers.secondsPerCraft;
                for (const Reagent& reagent : recipe.reagents) {
                    const ItemSource part = pick_recipe(*mining, reagent.item, depth + 1);
                    const double n = static_cast<double>(reagent_count(reagent));
                    smelted.money += n * part.money;
                    smelted.time += n * part.time;
                    smelted.weighted_time += n * part.weighted_time;
                }
                const double per = static_cast<double>(made_per_craft(recipe));
                smelted.money /= per;
                smelted.time /= per;
                smelted.weighted_time /= per;
                const bool take = (!fastest && best.money >= smelted.money) ||
                                  score(best.money, best.weighted_time) > score(smelted.money, smelted.weighted_time);
                if (take) {
                    smelted.way = "smelt";
                    smelted.recipe = &recipe;
                    best = smelted;
                }
            }
        }

        const ProfItem* known = data.find_item(item);
        if (input.mine_own && known != nullptr && known->ore) {
            const double mine_time = 0.5 * numbers.secondsPerNode;
            // One ore is charged half a node's time and a share of its unscaled price: 30 copper
            // for an ore priced at 100. The gather weight changes only the time that is scored,
            // and only in cheapest mode.
            ItemSource mined{ore_price_share * price.price, mine_time,
                             fastest ? mine_time : mine_time * numbers.ownGatherWeight, "mine", nullptr};
            if (score(best.money, best.weighted_time) > score(mined.money, mined.weighted_time)) best = mined;
        }
    }

    return best;
}

// Recipes with the source "auto" count as known without being in the character's list.
bool Planner::recipe_known(const ProfRecipe& recipe) const {
    return recipe.source == "auto" || input.known_recipes.count(recipe.name) != 0;
}

LearnSource Planner::learn_source(const ProfRecipe& recipe) const {
    // An empty part is found in every text, so the side must be set before contains is asked. A
    // drop that this side's vendors sell becomes a vendor recipe, and a vendor recipe they don't
    // sell becomes a drop.
    if (recipe.hasVendorSides && !input.side.empty()) {
        const bool sold_here = contains(recipe.vendorSides, input.side);
        if (recipe.source == "drop" && sold_here)
            return {"vendor", recipe.hasVendorFee ? recipe.vendorFee : recipe.fee};
        if (recipe.source == "vendor" && !sold_here) return {"drop", recipe.fee};
    }
    return {recipe.source, recipe.fee};
}

// The reason is written only on a refusal and may be null. The order matters: "drop" is given
// before reputation, cooldown and specialisation are tested, so it says nothing about those, and a
// caller must ask again with allow_found set. A known recipe passes whatever else restricts it.
bool Planner::recipe_available(const ProfRecipe& recipe, bool allow_found, std::string* reason) const {
    auto refuse = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (recipe_known(recipe)) return true;
    if (recipe.foreverMissing) return refuse("forever");
    if (!allow_found && learn_source(recipe).way == "drop") return refuse("drop");
    if (recipe.rep) return refuse("reputation");
    if (recipe.cooldown) return refuse("cooldown");
    if (!recipe.spec.empty() && recipe.spec != input.specialisation) return refuse("spec");
    if (recipe.source == "trainer" || recipe.source == "auto" || recipe.source == "vendor" || recipe.source == "drop")
        return true;
    return refuse("unknown");
}

// A missing learn skill, or one of 0 or less, becomes 1. Each seen colour replaces its own level
// alone: data with yellow 50 and grey 70, and only grey seen at 90, gives 50 and 90.
SkillLevels Planner::recipe_levels(const std::string& name, bool has_learn, int learn, int yellow, int green,
                                   int grey) const {
    SkillLevels levels{has_learn && learn > 0 ? learn : 1, yellow, green, grey};
    auto seen = input.colours.find(name);
    if (seen == input.colours.end()) return levels;
    // The colours the game showed this character beat the data's.
    const RecipeColours& colours = seen->second;
    if (colours.learn) levels.learn = *colours.learn;
    if (colours.yellow) levels.yellow = *colours.yellow;
    if (colours.green) levels.green = *colours.green;
    if (colours.grey) levels.grey = *colours.grey;
    return levels;
}

SkillLevels Planner::recipe_levels(const ProfRecipe& recipe) const {
    return recipe_levels(recipe.name, recipe.hasLearn, recipe.learn, recipe.yellow, recipe.green, recipe.grey);
}

SkillLevels Planner::node_levels(const ProfNode& node) const {
    return recipe_levels(node.name, true, node.learn, node.yellow, node.green, node.grey);
}

}  // namespace hub
