#pragma once

// The muster page's gold overview: the gold of every character whose money was saved, in all and
// by game, realm and faction.

#include <cstdint>
#include <string>
#include <vector>

#include "hub/muster/muster_data.h"

namespace hub {

struct GoldGroup {
    std::string label;  // "WoW Forever · Ashbury · Alliance"
    std::int64_t total = 0;
    int count = 0;
    std::string text;

    bool operator==(const GoldGroup&) const = default;
};

struct GoldOverview {
    // Copper over every character whose money was saved. Each amount is at most 1e15, but many
    // characters can pass the 64-bit range, so the sums stop at its largest value.
    std::int64_t total = 0;
    int characters = 0;
    int without_money = 0;
    std::string summary;
    std::vector<GoldGroup> groups;  // by game, then realm without regard to case, then faction

    bool operator==(const GoldOverview&) const = default;
};

GoldOverview gold_overview(const MusterData& data);

}  // namespace hub
