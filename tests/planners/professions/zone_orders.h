#pragma once

// The two orders the planner sorts zones by, written out for the sort's tests.

#include <utility>

#include "planners/professions/prof_data.h"

namespace hub {

// A node's zone and whether it is for higher levels than the character: the character's own
// zones first, then the most nodes.
using NodeZone = std::pair<const ProfZone*, bool>;

inline bool node_zone_less(const NodeZone& x, const NodeZone& y) {
    if (x.second != y.second) return y.second;
    return x.first->count > y.first->count;
}

// Fishing zones at a skill: the zones fishable at it first, then the lowest level, then the lowest skill.
struct FishZoneLess {
    int skill = 0;
    int margin = 0;

    bool operator()(const ProfZone* x, const ProfZone* y) const {
        const bool x_open = skill >= x->skill + margin;
        const bool y_open = skill >= y->skill + margin;
        if (x_open != y_open) return x_open;
        if (x->minLevel != y->minLevel) return x->minLevel < y->minLevel;
        return x->skill < y->skill;
    }
};

}  // namespace hub
