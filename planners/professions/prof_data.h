/*
 * Plain value types that hold one game's profession data. ProfData is the root and owns everything
 * by value: professions own their ranks, recipes, nodes and zones, while reagents name items by
 * id, to be resolved through find_item. Flags beside a value tell a given value from its default.
 * The defaulted comparisons go through every nested member, so two sets are equal only when all of
 * it matches, doubles exactly and lists in the same order.
 */
#pragma once

// What the program knows of one game's professions: ranks, recipes, gathering nodes, fishing
// zones, the items they name with their fallback prices, and the planner's numbers. Read once per
// game from the built-in data text and never changed after.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hub {

// One stretch of skill, with from and to both inside it.
struct CatchBand {
    int from = 0;
    int to = 0;
    double catches = 0;

    bool operator==(const CatchBand&) const = default;
};

struct GatherText {
    std::string verb;
    std::string where;
    std::string tip;

    bool operator==(const GatherText&) const = default;
};

struct PlannerNumbers {
    int maxSegment = 0;
    double secondsPerNode = 0;
    double secondsPerCraft = 0;
    double secondsPerCatch = 0;
    double copperPerSecond = 0;
    double ownGatherWeight = 0;
    double reliability = 0;
    int fishMargin = 0;
    double scoreCheapest = 0;
    double scoreFastest = 0;
    std::vector<CatchBand> catchesPerPoint;
    std::map<std::string, GatherText> gatherText;

    // The catches of the first band holding the skill; the last band's past every band; 1 with none.
    double catches_per_point(int skill) const;

    bool operator==(const PlannerNumbers&) const = default;
};

struct ProfRank {
    std::string name;
    int max = 0;
    int minSkill = 0;
    int minLevel = 0;
    std::int64_t fee = 0;  // copper
    std::string source;
    std::string bookName;
    std::string questTitle;
    std::string hint;
    std::string trainerSides;

    bool operator==(const ProfRank&) const = default;
};

// A reagent holds an id and no pointer, so copying a recipe never ties it to the ProfData it came
// from.
struct Reagent {
    std::int64_t item = 0;
    int count = 0;

    bool operator==(const Reagent&) const = default;
};

struct ProfRecipe {
    std::int64_t id = 0;
    std::string name;
    // Tells a given learn skill of 1 from the default of 1.
    bool hasLearn = false;
    int learn = 1;
    int yellow = 0;
    int green = 0;
    int grey = 0;
    // The order counts in comparisons: the same reagents listed another way make the recipe
    // unequal.
    std::vector<Reagent> reagents;  // by item id, then count
    std::int64_t makes = 0;
    std::string makesName;
    int count = 1;
    std::string source;
    std::int64_t fee = 0;
    // A vendor fee of 0 and no vendor fee look alike in the number, so read this flag first.
    bool hasVendorFee = false;
    std::int64_t vendorFee = 0;
    std::int64_t recipeItem = 0;
    std::string recipeName;
    bool rep = false;
    bool cooldown = false;
    bool foreverMissing = false;
    bool learnDerived = false;
    bool limited = false;
    std::string spec;
    std::string target;
    std::string focus;
    std::vector<std::int64_t> tools;
    // Keeps an empty vendorSides that was given apart from one that was not.
    bool hasVendorSides = false;
    std::string vendorSides;
    std::vector<std::string> droppedBy;

    bool operator==(const ProfRecipe&) const = default;
};

// Serves both the zones of a gathering node and a profession's own zone list.
struct ProfZone {
    std::string name;
    std::int64_t map = 0;
    std::int64_t count = 0;
    bool hasMinLevel = false;
    int minLevel = 1;
    int maxLevel = 0;
    int skill = 0;

    bool operator==(const ProfZone&) const = default;
};

struct ProfNode {
    std::string name;
    int learn = 1;
    int yellow = 0;
    int green = 0;
    int grey = 0;
    bool usable = false;
    std::vector<std::string> ore;
    std::vector<std::int64_t> oreIds;
    std::vector<ProfZone> zones;

    bool operator==(const ProfNode&) const = default;
};

struct ProfGate {
    int skill = 0;
    int level = 0;
    int cap = 0;

    bool operator==(const ProfGate&) const = default;
};

// Plans keep raw pointers to the ranks, recipes, nodes and zones in these vectors. Adding,
// removing or sorting elements while a plan is in use would leave those pointers dangling or aimed
// at another entry.
struct Profession {
    std::string name;
    std::string kind;  // "crafting", "gathering" or "fishing"
    bool verified = false;
    std::vector<ProfRank> ranks;
    std::vector<ProfRecipe> recipes;
    std::vector<ProfRecipe> smelting;
    std::vector<ProfNode> nodes;
    std::vector<ProfZone> zones;
    std::vector<std::int64_t> tools;
    bool hasForever = false;
    int foreverChecked = 0;
    int foreverLearnDerived = 0;
    std::map<std::string, ProfGate> foreverGates;

    bool operator==(const Profession&) const = default;
};

struct FarmZone {
    std::string name;
    int minLevel = 1;
    double perKill = 0;

    bool operator==(const FarmZone&) const = default;
};

struct ProfItem {
    std::string name;
    // Price is 0 by default, so only this flag tells whether 0 is a price.
    bool hasPrice = false;
    std::int64_t price = 0;  // copper
    std::string priceSource;
    bool hasSidePrice = false;
    // Each side can be missing by itself, so one may hold a price while the other is empty.
    std::optional<std::int64_t> sidePriceA;
    std::optional<std::int64_t> sidePriceH;
    bool limited = false;
    bool vendor = false;
    std::string vendorSides;
    std::vector<FarmZone> farm;
    bool disenchant = false;
    bool ore = false;

    bool operator==(const ProfItem&) const = default;
};

struct ProfData {
    std::string game;  // "era" or "forever"
    // The professions map iterates in name order, so any other order has to come from a separate
    // list like this one.
    std::vector<std::string> order;
    std::set<std::string> secondary;
    PlannerNumbers engine;
    std::map<std::string, Profession> professions;
    std::map<std::int64_t, ProfItem> items;

    // Null when the name is not a key. The match is exact, case included: "mining" does not find
    // "Mining".
    const Profession* find_profession(std::string_view name) const;
    // Null for an unknown id. The pointer survives the adding of other items, since map entries do
    // not move, but not the removal of its own entry or the end of the map.
    const ProfItem* find_item(std::int64_t id) const;
    // "an item" for an unknown id or an empty name, as the game's own tooltips fall back.
    std::string item_name(std::int64_t id) const;

    bool operator==(const ProfData&) const = default;
};

}  // namespace hub
