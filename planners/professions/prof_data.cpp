/*
 * Lookups over loaded profession data that never insert: a miss gives null or a fallback, and a
 * hit points into the maps of the ProfData itself.
 */
#include "planners/professions/prof_data.h"

namespace hub {

double PlannerNumbers::catches_per_point(int skill) const {
    if (catchesPerPoint.empty()) return 1;
    // Both ends count and the first match wins: with 1-75 and 76-150, skill 75 takes the first
    // band.
    for (const CatchBand& band : catchesPerPoint)
        if (band.from <= skill && skill <= band.to) return band.catches;
    return catchesPerPoint.back().catches;
}

const Profession* ProfData::find_profession(std::string_view name) const {
    auto found = professions.find(std::string(name));
    return found == professions.end() ? nullptr : &found->second;
}

const ProfItem* ProfData::find_item(std::int64_t id) const {
    auto found = items.find(id);
    return found == items.end() ? nullptr : &found->second;
}

std::string ProfData::item_name(std::int64_t id) const {
    const ProfItem* item = find_item(id);
    if (item == nullptr || item->name.empty()) return "an item";
    return item->name;
}

}  // namespace hub
