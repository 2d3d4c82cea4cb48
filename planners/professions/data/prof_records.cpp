/*
 * Builds the planner's records from the table values of the profession data, one reader per record
 * type. The larger readers call the smaller ones: a profession reads its ranks, recipes, nodes and
 * zones, a node its own zones, an item its farm zones. No reader reports an error; a damaged field
 * quietly takes its default, and where a default could pass for real data a separate has-flag
 * records whether the key was there. Numbered lists go through table_values and named ones through
 * each_named_entry.
 */
#include "planners/professions/data/prof_records.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "planners/professions/data/prof_fields.h"

namespace hub {
namespace {

using lw::string_field;
using lw::Value;
using lw::value_at;

// Item id -> count entries; anything else in the table is no reagent.
std::vector<Reagent> read_reagents(const Value* value) {
    // The table is keyed by item id, so {[2840] = 2, [2842] = 1} gives two reagents: 2 of item
    // 2840 and 1 of item 2842.
    std::vector<Reagent> out;
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return out;
    out.reserve(table->entries.size());
    for (const lw::Entry& entry : table->entries) {
        // Both halves must be finite numbers. An id written as a string key is skipped, not
        // converted.
        if (!is_usable_number(&entry.first) || !is_usable_number(&entry.second)) continue;
        out.push_back({rounded_int64(entry.first.as_number()), rounded_int(entry.second.as_number())});
    }
    // Sorting makes the result independent of the order in the text. The count breaks ties because
    // two different keys can round to one id, as 5 and 5.2 do; both entries are kept, not summed.
    std::sort(out.begin(), out.end(),
              [](const Reagent& a, const Reagent& b) { return std::tie(a.item, a.count) < std::tie(b.item, b.count); });
    return out;
}

FarmZone read_farm_zone(const Value& value) {
    FarmZone zone;
    zone.name = string_field(value, "name");
    zone.minLevel = int_field_or(value, "minLevel", 1);
    zone.perKill = number_field_or(value, "perKill", 0);
    return zone;
}

CatchBand read_catch_band(const Value& value) {
    return {int_field_or(value, "from", 0), int_field_or(value, "to", 0), number_field_or(value, "catches", 0)};
}

GatherText read_gather_text(const Value& value) {
    return {string_field(value, "verb"), string_field(value, "where"), string_field(value, "tip")};
}

ProfGate read_gate(const Value& value) {
    return {int_field_or(value, "skill", 0), int_field_or(value, "level", 0), int_field_or(value, "cap", 0)};
}

// Calls `visit(name, value)` for each entry whose key is a string, in text order.
template <typename Visit>
void each_named_entry(const Value* value, Visit visit) {
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return;
    // Going in text order matters to callers that store by name with insert_or_assign: when a name
    // comes twice, the later entry replaces the earlier one.
    for (const lw::Entry& entry : table->entries)
        if (entry.first.is_string()) visit(entry.first.to_string(), entry.second);
}

}  // namespace

ProfRecipe read_recipe(const Value& value) {
    ProfRecipe recipe;
    recipe.id = int64_field_or(value, "id", 0);
    recipe.name = string_field(value, "name");
    // A missing learn becomes 1 on the next line, the same as a written 1. This flag is what tells
    // the two apart.
    recipe.hasLearn = has_number_field(value, "learn");
    recipe.learn = int_field_or(value, "learn", 1);
    recipe.yellow = int_field_or(value, "yellow", 0);
    recipe.green = int_field_or(value, "green", 0);
    recipe.grey = int_field_or(value, "grey", 0);
    recipe.reagents = read_reagents(value_at(value, "reagents"));
    recipe.makes = int64_field_or(value, "makes", 0);
    recipe.makesName = string_field(value, "makesName");
    // A recipe that gives no count is taken to make one item, not none.
    recipe.count = int_field_or(value, "count", 1);
    recipe.source = string_field(value, "source");
    recipe.fee = int64_field_or(value, "fee", 0);
    // The same pairing as for learn: a written vendorFee of 0 sets the flag, while a missing one
    // leaves it off with the same 0 in the field.
    recipe.hasVendorFee = has_number_field(value, "vendorFee");
    recipe.vendorFee = int64_field_or(value, "vendorFee", 0);
    recipe.recipeItem = int64_field_or(value, "recipeItem", 0);
    recipe.recipeName = string_field(value, "recipeName");
    recipe.rep = bool_field(value, "rep");
    // The data gives the cooldown in seconds; only whether there is one matters to the planner.
    recipe.cooldown = bool_field(value, "cooldown");
    recipe.foreverMissing = bool_field(value, "foreverMissing");
    recipe.learnDerived = bool_field(value, "learnDerived");
    recipe.limited = bool_field(value, "limited");
    recipe.spec = string_field(value, "spec");
    recipe.target = string_field(value, "target");
    recipe.focus = string_field(value, "focus");
    recipe.tools = number_list(value_at(value, "tools"));
    // Asks only whether something is stored under the key, of whatever kind, whereas hasLearn and
    // hasVendorFee need a finite number. A value that is not a string therefore still sets the
    // flag.
    recipe.hasVendorSides = value_at(value, "vendorSides") != nullptr;
    recipe.vendorSides = string_field(value, "vendorSides");
    recipe.droppedBy = string_list(value_at(value, "droppedBy"));
    return recipe;
}

// Used both for the zones inside a node and for the zones of a profession, so a new field read
// here reaches both.
ProfZone read_zone_levels(const Value& value) {
    ProfZone zone;
    zone.name = string_field(value, "name");
    zone.map = int64_field_or(value, "map", 0);
    zone.count = int64_field_or(value, "count", 0);
    // Keeps a written level of 1 apart from the 1 that stands in for a missing one.
    zone.hasMinLevel = has_number_field(value, "minLevel");
    zone.minLevel = int_field_or(value, "minLevel", 1);
    zone.maxLevel = int_field_or(value, "maxLevel", 0);
    zone.skill = int_field_or(value, "skill", 0);
    return zone;
}

ProfRank read_rank(const Value& value) {
    ProfRank rank;
    rank.name = string_field(value, "name");
    rank.max = int_field_or(value, "max", 0);
    rank.minSkill = int_field_or(value, "minSkill", 0);
    rank.minLevel = int_field_or(value, "minLevel", 0);
    rank.fee = int64_field_or(value, "fee", 0);
    rank.source = string_field(value, "source");
    rank.bookName = string_field(value, "bookName");
    rank.questTitle = string_field(value, "questTitle");
    rank.hint = string_field(value, "hint");
    rank.trainerSides = string_field(value, "trainerSides");
    return rank;
}

ProfNode read_node(const Value& value) {
    ProfNode node;
    node.name = string_field(value, "name");
    node.learn = int_field_or(value, "learn", 1);
    node.yellow = int_field_or(value, "yellow", 0);
    node.green = int_field_or(value, "green", 0);
    node.grey = int_field_or(value, "grey", 0);
    node.usable = bool_field(value, "usable");
    node.ore = string_list(value_at(value, "ore"));
    node.oreIds = number_list(value_at(value, "oreIds"));
    // The pointers lead into value, which outlives the loop, and each zone is copied out at once.
    // An item that is no table still adds a default record, so the list keeps its length.
    for (const Value* zone : table_values(value_at(value, "zones")))
        node.zones.push_back(read_zone_levels(*zone));
    return node;
}

// The name is taken by value and moved in, because the entry's key holds it and the table itself
// does not.
Profession read_profession(std::string name, const Value& value) {
    Profession profession;
    profession.name = std::move(name);
    profession.kind = string_field(value, "kind");
    profession.verified = bool_field(value, "verified");
    for (const Value* rank : table_values(value_at(value, "ranks")))
        profession.ranks.push_back(read_rank(*rank));
    for (const Value* recipe : table_values(value_at(value, "recipes")))
        profession.recipes.push_back(read_recipe(*recipe));
    // Smelting entries have the same shape as recipes but stay in a list of their own, so code
    // that wants both must go through both.
    for (const Value* recipe : table_values(value_at(value, "smelting")))
        profession.smelting.push_back(read_recipe(*recipe));
    for (const Value* node : table_values(value_at(value, "nodes")))
        profession.nodes.push_back(read_node(*node));
    for (const Value* zone : table_values(value_at(value, "zones")))
        profession.zones.push_back(read_zone_levels(*zone));
    profession.tools = number_list(value_at(value, "tools"));
    // Only a table counts. With forever = true the flag stays off and the two numbers keep the
    // record's own defaults.
    if (const Value* forever = value_at(value, "forever"); forever != nullptr && forever->is_table()) {
        profession.hasForever = true;
        profession.foreverChecked = int_field_or(*forever, "checked", 0);
        profession.foreverLearnDerived = int_field_or(*forever, "learnDerived", 0);
    }
    // The gates are keyed by name, not by position, so they are not read through table_values,
    // which would skip every string key.
    each_named_entry(value_at(value, "foreverGates"), [&](std::string rank, const Value& gate) {
        profession.foreverGates.insert_or_assign(std::move(rank), read_gate(gate));
    });
    return profession;
}

ProfItem read_item(const Value& value) {
    ProfItem item;
    item.name = string_field(value, "name");
    item.hasPrice = has_number_field(value, "price");
    item.price = int64_field_or(value, "price", 0);
    item.priceSource = string_field(value, "priceSource");
    // hasSidePrice says only that the table was there, even if it is empty. Each side is set only
    // when its number exists, so {A = 120} sets sidePriceA to 120 and leaves sidePriceH at the
    // record's default instead of making it 0.
    if (const Value* side = value_at(value, "sidePrice"); side != nullptr && side->is_table()) {
        item.hasSidePrice = true;
        if (has_number_field(*side, "A")) item.sidePriceA = int64_field_or(*side, "A", 0);
        if (has_number_field(*side, "H")) item.sidePriceH = int64_field_or(*side, "H", 0);
    }
    item.limited = bool_field(value, "limited");
    item.vendor = bool_field(value, "vendor");
    item.vendorSides = string_field(value, "vendorSides");
    for (const Value* zone : table_values(value_at(value, "farm")))
        item.farm.push_back(read_farm_zone(*zone));
    item.disenchant = bool_field(value, "disenchant");
    item.ore = bool_field(value, "ore");
    return item;
}

// A missing or unusable number comes back as 0 with nothing to mark it, so a caller that divides
// by one, or needs it positive, must check it first.
PlannerNumbers read_planner_numbers(const Value& value) {
    PlannerNumbers numbers;
    numbers.maxSegment = int_field_or(value, "maxSegment", 0);
    numbers.secondsPerNode = number_field_or(value, "secondsPerNode", 0);
    numbers.secondsPerCraft = number_field_or(value, "secondsPerCraft", 0);
    numbers.secondsPerCatch = number_field_or(value, "secondsPerCatch", 0);
    numbers.copperPerSecond = number_field_or(value, "copperPerSecond", 0);
    numbers.ownGatherWeight = number_field_or(value, "ownGatherWeight", 0);
    numbers.reliability = number_field_or(value, "reliability", 0);
    numbers.fishMargin = int_field_or(value, "fishMargin", 0);
    numbers.scoreCheapest = number_field_or(value, "scoreCheapest", 0);
    numbers.scoreFastest = number_field_or(value, "scoreFastest", 0);
    // The bands stand in the order of their list keys and are not sorted by their from value.
    // Neither overlaps nor gaps between them are checked here.
    for (const Value* band : table_values(value_at(value, "catchesPerPoint")))
        numbers.catchesPerPoint.push_back(read_catch_band(*band));
    each_named_entry(value_at(value, "gatherText"), [&](std::string profession, const Value& words) {
        numbers.gatherText.insert_or_assign(std::move(profession), read_gather_text(words));
    });
    return numbers;
}

}  // namespace hub
