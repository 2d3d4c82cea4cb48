#pragma once

// The values that cross between the professions page and the profession planner: the request the
// page builds, what the saved files say of the character, and the plan that comes back. Pointers
// point into the game's profession data or the page's own lists, which outlive the planning call.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/account/account_data.h"
#include "planners/professions/prof_data.h"

namespace hub {

// Each value only when the game saved a number from -100000 to 100000 for it.
struct RecipeColours {
    std::optional<int> learn;
    std::optional<int> yellow;
    std::optional<int> green;
    std::optional<int> grey;

    bool operator==(const RecipeColours&) const = default;
};

// What the saved files tell of the chosen character for one profession.
struct PlannerCharacter {
    std::set<std::string> known_recipes;  // names of at most 200 bytes
    std::map<std::string, RecipeColours> colours;
    std::string specialisation;  // at most 64 bytes
    bool has_mining = false;
    bool character_file_read = false;
    bool account_file_read = false;

    bool operator==(const PlannerCharacter&) const = default;
};

using ItemCounts = std::map<std::int64_t, std::int64_t>;
using PriceLookup = std::function<std::optional<std::int64_t>(std::int64_t item)>;

struct ProfRequest {
    std::string profession;
    std::string strategy = "cheapest";  // exactly "fastest" plans fastest, anything else cheapest
    int start = 1;
    int goal = 300;
    const CharacterRecord* character = nullptr;  // null when a skill was typed without a character
    PlannerCharacter planner_character;
    ItemCounts owned;
    const std::map<std::int64_t, std::int64_t>* prices = nullptr;  // copper by item, or null
};

struct PlannerInput {
    std::string profession;
    std::string strategy = "cheapest";  // always exactly "fastest" or "cheapest"
    int start = 1;
    int goal = 300;
    int trained_cap = 0;
    int level = 60;
    std::string side;  // "A", "H" or empty
    bool mine_own = false;
    std::string specialisation;
    std::set<std::string> known_recipes;
    std::map<std::string, RecipeColours> colours;
    ItemCounts owned;
    PriceLookup price_lookup;
};

struct RankTraining {
    int skill = 0;
    const ProfRank* rank = nullptr;
};

struct LevelStop {
    std::string rank_name;
    int level = 0;
    int skill = 0;

    bool operator==(const LevelStop&) const = default;
};

struct ProfSegment {
    int from = 0;
    int to = 0;
    double amount = 0;       // expected attempts
    std::int64_t count = 0;  // the whole number shown
    std::string name;
    std::string kind;  // "craft", "enchant", "mine" or "fish"
    const ProfRecipe* recipe = nullptr;
    const ProfNode* node = nullptr;
    const ProfZone* zone = nullptr;
    std::vector<ProfZone> zones;   // gathering: at most four, best first
    std::vector<bool> zones_high;  // parallel to zones: the zone is above the character's level
    std::map<std::int64_t, std::int64_t> materials;
};

struct ShoppingRow {
    std::int64_t item = 0;
    std::string name;
    std::int64_t needed = 0;
    std::int64_t owned = 0;
    std::int64_t to_buy = 0;
    double price = 0;  // copper; 0 when unknown
    std::string price_source;
    std::string way;
};

struct MadeMaterial {
    std::int64_t item = 0;
    std::int64_t needed = 0;
    std::string way;  // "craft" or "smelt"
    const ProfRecipe* recipe = nullptr;
};

struct RecipeToLearn {
    const ProfRecipe* recipe = nullptr;
    int skill = 0;
    std::string way;
    std::int64_t cost = 0;
};

struct ToolRow {
    std::int64_t item = 0;
    std::string name;
    int skill = 0;
    bool owned = false;
    const ProfRecipe* made_by = nullptr;
};

struct PlannerResult {
    bool planned = false;
    std::string message;
    std::string profession;
    std::string kind;
    std::string strategy;
    int start = 0;
    int end = 0;
    std::vector<ProfSegment> segments;
    std::vector<RankTraining> trainings;
    std::vector<std::string> notes;
    std::map<std::int64_t, ShoppingRow> shopping;
    std::map<std::int64_t, MadeMaterial> made;
    std::vector<RecipeToLearn> recipes_to_learn;
    std::vector<ToolRow> tools;
    double total_cost = 0;  // copper
    double total_time = 0;  // seconds
    std::int64_t gathers = 0;
    std::int64_t catches = 0;
    std::optional<LevelStop> level_stop;
    std::optional<int> found_recipes_from;
    bool mine_own = false;
};

struct StepMaterial {
    std::int64_t item = 0;
    std::string name;
    std::int64_t count = 0;
    bool made = false;

    bool operator==(const StepMaterial&) const = default;
};

struct ProfPlanStep {
    enum Kind { training = 0, recipe = 1, tool = 2, craft = 3, gather = 4, fish = 5 };

    int kind = 0;
    int from = 0;
    int to = 0;
    std::string name;
    std::int64_t count = 0;
    bool enchant = false;
    std::string source;
    std::string detail;
    int cap = 0;
    int min_level = 0;
    bool limited = false;
    bool made_by_profession = false;
    std::vector<std::string> zones;
    std::vector<StepMaterial> materials;
    std::optional<std::int64_t> cost;  // copper
    int unpriced = 0;

    bool operator==(const ProfPlanStep&) const = default;
};

struct MaterialRow {
    std::int64_t item = 0;
    std::string name;
    std::int64_t needed = 0;
    std::int64_t owned = 0;
    std::int64_t to_get = 0;
    std::optional<std::int64_t> price;  // copper, vendor or auction only
    std::optional<std::int64_t> total;
    std::string source;  // "mine", "vendor", "auction" or "none"
    bool limited = false;
    bool enemies_drop_it = false;
    bool disenchant = false;
    bool bought = false;

    bool operator==(const MaterialRow&) const = default;
};

struct ProfHubPlan {
    bool planned = false;
    std::string message;
    std::string game;
    int goal = 0;
    bool has_character = false;
    bool has_recipe_list = false;
    PlannerInput input;
    PlannerResult result;
    std::string start_mode = "current";
    bool start_differs = false;
    std::vector<ProfPlanStep> steps;
    std::vector<MaterialRow> materials;
    std::int64_t material_total = 0;
    int unpriced_materials = 0;
    int mined_materials = 0;
    std::int64_t fees_total = 0;
    std::int64_t recipes_total = 0;
    std::int64_t tools_total = 0;
    int training_count = 0;
};

}  // namespace hub
