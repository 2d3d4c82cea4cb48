/*
 * Splits a fishing range into segments with a place to fish and a number of catches, and picks the
 * zones shown for a gathering node. fishing_segments walks from start to end in pieces, asks
 * fish_zones for the best zone at the start of each piece, then joins neighbouring pieces that
 * share a zone. node_zones works apart from that walk and fills one segment's zone lists.
 */
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "planners/professions/planner/plan_math.h"
#include "planners/professions/planner/planner.h"
#include "planners/professions/prof_lua_sort.h"

namespace hub {

namespace {

constexpr int top_skill = 300;
constexpr std::int64_t fish_reach = 70;  // how far above the skill a zone may still be listed
constexpr std::int64_t fish_level_slack = 2;
constexpr std::int64_t node_level_slack = 3;
constexpr std::size_t node_zones_shown = 4;

}  // namespace

// A zone is listed while its skill plus the margin is at most 70 above the skill: at skill 50 with
// a margin of 25, a zone of skill 95 is the last to fit. The pointers lead into the profession's
// own zones, so the profession must outlive the list.
std::vector<const ProfZone*> Planner::fish_zones(const Profession& profession, int skill) const {
    const std::int64_t margin = numbers.fishMargin;
    const std::int64_t reach = std::max(skill, 1) + fish_reach;
    const std::int64_t level = static_cast<std::int64_t>(input.level) + fish_level_slack;
    std::vector<const ProfZone*> zones;
    for (const ProfZone& zone : profession.zones)
        if (zone.skill + margin <= reach && zone.minLevel <= level) zones.push_back(&zone);
    // Zones already past their margin come first; then the easier zones.
    prof_lua_sort(zones, [skill, margin](const ProfZone* x, const ProfZone* y) {
        const bool x_open = skill >= x->skill + margin;
        const bool y_open = skill >= y->skill + margin;
        if (x_open != y_open) return x_open;
        if (x->minLevel != y->minLevel) return x->minLevel < y->minLevel;
        return x->skill < y->skill;
    });
    return zones;
}

void Planner::node_zones(const ProfNode& node, ProfSegment& segment) const {
    const std::int64_t level = static_cast<std::int64_t>(input.level) + node_level_slack;
    std::vector<std::pair<const ProfZone*, bool>> zones;
    // A zone without a known minimum level is not marked as too high.
    for (const ProfZone& zone : node.zones)
        zones.emplace_back(&zone, zone.hasMinLevel && zone.minLevel > level);
    // Zones the character can go to first, then the ones with most nodes.
    prof_lua_sort(zones, [](const std::pair<const ProfZone*, bool>& x, const std::pair<const ProfZone*, bool>& y) {
        if (x.second != y.second) return y.second;
        return x.first->count > y.first->count;
    });
    segment.zones.clear();
    segment.zones_high.clear();
    // The two lists are filled side by side, since entry k of zones_high belongs to entry k of
    // zones.
    for (std::size_t k = 0; k < zones.size() && k < node_zones_shown; ++k) {
        segment.zones.push_back(*zones[k].first);
        segment.zones_high.push_back(zones[k].second);
    }
}

void fishing_segments(Planner& planner, PlannerResult& result, const Profession& profession, int start, int end) {
    const std::int64_t margin = planner.numbers.fishMargin;
    const std::int64_t level = static_cast<std::int64_t>(planner.input.level) + fish_level_slack;
    std::vector<ProfSegment> pieces;
    // Each round moves start forward as long as end is at most 300: cap then lies above start, and
    // a zone cuts only at a point above start.
    while (start < end) {
        const std::vector<const ProfZone*> zones = planner.fish_zones(profession, start);
        const ProfZone* first = zones.empty() ? nullptr : zones.front();

        int cap = top_skill;
        for (const ProfRank& rank : profession.ranks) {
            if (rank.max > start) {
                cap = rank.max;
                break;
            }
        }
        int last = std::min(cap, end);
        // A stretch ends where a zone with better fish opens up.
        for (const ProfZone& zone : profession.zones) {
            // With a margin of 25, a zone of skill 30 opens at 55, so a piece from 1 to 75 ends at
            // 55 and the next round can choose that zone.
            const std::int64_t opens = zone.skill + margin;
            if (start < opens && opens < last && zone.minLevel <= level) last = static_cast<int>(opens);
        }

        double amount = 0;
        for (int i = start; i < last; ++i)
            amount += planner.numbers.catches_per_point(i);
        ProfSegment piece;
        piece.from = start;
        piece.to = last;
        piece.amount = amount;
        piece.count = plan_math::ceil_whole(amount);
        piece.name = first != nullptr ? first->name : "any water";
        piece.kind = "fish";
        piece.zone = first;
        pieces.push_back(std::move(piece));
        start = last;
    }

    std::vector<ProfSegment> merged;
    for (ProfSegment& piece : pieces) {
        // Zones are compared by address, and two pieces without a zone also match, so a rank cap
        // alone does not split the result.
        if (!merged.empty() && merged.back().zone == piece.zone) {
            merged.back().to = piece.to;
            merged.back().amount += piece.amount;
            // Counts were rounded up piece by piece, so 10.2 and 5.3 catches join as 11 + 6 = 17.
            merged.back().count = plan_math::add(merged.back().count, piece.count);
        } else {
            merged.push_back(std::move(piece));
        }
    }
    for (ProfSegment& segment : merged)
        result.segments.push_back(std::move(segment));
}

}  // namespace hub
