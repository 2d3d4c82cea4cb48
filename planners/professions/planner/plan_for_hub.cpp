/*
 * Answers a planner request: it turns the request and the saved character into a PlannerInput,
 * runs the planner, and lays the result out as materials and steps. plan_for_hub leads the way and
 * returns early with a message when the profession has no data or the planner finds no plan.
 * planner_input fills the input but also writes the start mode and the start_differs flag into the
 * plan.
 */
#include "planners/professions/planner/plan_for_hub.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "planners/professions/character_profession.h"
#include "planners/professions/planner/plan_assembly.h"
#include "planners/professions/planner/planner.h"

namespace hub {

namespace {

constexpr int lowest_skill = 1;
constexpr int top_skill = 300;
constexpr int assumed_level = 60;
constexpr std::int64_t highest_level = 1000;

int clamp_skill(std::int64_t skill) {
    return static_cast<int>(std::clamp<std::int64_t>(skill, lowest_skill, top_skill));
}

// The trained cap a typed start implies: the rank that start lies in is taken as trained.
int cap_of_rank_holding(const Profession& profession, int skill) {
    if (profession.ranks.empty()) return 0;
    // A skill equal to a cap still belongs to that rank: with caps of 75 and 150, skill 75 gives
    // 75 and skill 76 gives 150. This relies on the ranks standing in rising order.
    for (const ProfRank& rank : profession.ranks)
        if (rank.max >= skill) return rank.max;
    return profession.ranks.back().max;
}

PriceLookup price_lookup_over(const std::map<std::int64_t, std::int64_t>& prices) {
    // The plan keeps its input after the call, so the lookup holds its own copy of the prices.
    auto kept = std::make_shared<const std::map<std::int64_t, std::int64_t>>(prices);
    return [kept](std::int64_t item) { return planner_lookup_price(*kept, item); };
}

PlannerInput planner_input(const ProfRequest& request, const Profession& profession, ProfHubPlan& plan) {
    PlannerInput input;
    const int start = clamp_skill(request.start);
    const CharacterRecord* character = request.character;

    std::optional<CharacterProfession> saved;
    if (character != nullptr) saved = character_profession(*character, request.profession);
    // A saved entry with neither skill nor cap counts as not having the profession.
    const bool has_profession = saved && (saved->skill >= 1 || saved->max_skill >= 1);
    const int saved_skill = has_profession ? clamp_skill(saved->skill) : lowest_skill;

    input.profession = request.profession;
    input.strategy = request.strategy == "fastest" ? "fastest" : "cheapest";
    input.start = start;
    input.goal = clamp_skill(request.goal);

    // Starting at 1 is "scratch" only for a character who is already further: a saved skill of 120
    // gives "scratch", a saved skill of 1 gives "current".
    plan.start_mode = has_profession && saved_skill > lowest_skill && start == lowest_skill ? "scratch" : "current";
    if (plan.start_mode == "scratch") {
        input.trained_cap = 0;
    } else if (has_profession && saved->max_skill >= start) {
        // The saved cap is used only when it reaches the chosen start. With a saved cap of 75 and
        // a start of 100, the branch below takes the cap of the rank that holds 100.
        input.trained_cap = static_cast<int>(std::clamp<std::int64_t>(saved->max_skill, 0, top_skill));
    } else if (start > lowest_skill) {
        // A start of 1 without a saved cap sets nothing here, so the field keeps its default.
        input.trained_cap = cap_of_rank_holding(profession, start);
    }
    plan.start_differs = character != nullptr && start != saved_skill;

    input.level = assumed_level;
    // The saved level is limited while still 64 bits wide, so narrowing it to int cannot change
    // it. A missing level, or one of 0 or less, leaves the assumed 60.
    if (character != nullptr && character->level && *character->level > 0)
        input.level = static_cast<int>(std::min(*character->level, highest_level));
    if (character != nullptr) input.side = side_letter(character->faction);

    const PlannerCharacter& known = request.planner_character;
    input.mine_own = known.has_mining;
    // The saved Mining skill is looked up only when the request does not already report mining.
    if (!input.mine_own && character != nullptr) {
        std::optional<CharacterProfession> mining = character_profession(*character, "Mining");
        input.mine_own = mining && mining->skill > 0;
    }
    input.specialisation = known.specialisation;
    input.known_recipes = known.known_recipes;
    input.colours = known.colours;
    input.owned = request.owned;
    // Without a price map the lookup stays unset, which differs from a lookup that finds nothing.
    if (request.prices != nullptr) input.price_lookup = price_lookup_over(*request.prices);
    return input;
}

}  // namespace

std::optional<std::int64_t> planner_lookup_price(const std::map<std::int64_t, std::int64_t>& prices,
                                                 std::int64_t item) {
    auto found = prices.find(item);
    if (found == prices.end() || found->second <= 0) return std::nullopt;
    return found->second;
}

std::string side_letter(std::string_view faction) {
    if (faction == "Horde") return "H";
    if (faction == "Alliance") return "A";
    return {};
}

ProfHubPlan plan_for_hub(const ProfData& data, const ProfRequest& request) {
    ProfHubPlan plan;
    plan.game = data.game;
    plan.goal = clamp_skill(request.goal);
    plan.has_character = request.character != nullptr;
    plan.has_recipe_list = request.planner_character.character_file_read;

    const Profession* profession = data.find_profession(request.profession);
    if (profession == nullptr) {
        plan.message = "No data for " + request.profession + " yet.";
        return plan;
    }

    // The input is stored in the plan as well, so the page can see what the plan was made from.
    plan.input = planner_input(request, *profession, plan);
    Planner planner(data, plan.input);
    plan.result = planner_run(planner);
    if (!plan.result.planned) {
        plan.message = plan.result.message;
        return plan;
    }

    plan.planned = true;
    // Both calls read plan.result, so they come after the run and only for a result that was
    // planned.
    add_material_rows(planner, plan);
    add_plan_steps(planner, plan);
    return plan;
}

}  // namespace hub
