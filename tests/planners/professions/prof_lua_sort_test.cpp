#include "planners/professions/prof_lua_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "professions/zone_orders.h"

namespace hub {
namespace {

ProfZone zone(const char* name, std::int64_t count) {
    ProfZone z;
    z.name = name;
    z.count = count;
    return z;
}

std::vector<std::string> names(const std::vector<NodeZone>& list) {
    std::vector<std::string> out;
    for (const NodeZone& z : list)
        out.push_back(z.first->name);
    return out;
}

TEST(ProfLuaSort, EmptyAndOneElementStayAsTheyAre) {
    std::vector<int> empty;
    prof_lua_sort(empty, [](int, int) -> bool {
        ADD_FAILURE() << "nothing to compare";
        return false;
    });
    EXPECT_TRUE(empty.empty());

    std::vector<int> one = {7};
    prof_lua_sort(one, [](int, int) -> bool {
        ADD_FAILURE() << "nothing to compare";
        return true;
    });
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ProfLuaSort, TwoElementsAreExchangedOnlyWhenTheSecondGoesFirst) {
    const ProfZone a = zone("A", 5);
    const ProfZone b = zone("B", 7);
    const ProfZone c = zone("C", 5);
    const struct {
        std::vector<NodeZone> list;
        std::vector<std::string> sorted;
    } cases[] = {
        {{{&a, false}, {&b, false}}, {"B", "A"}},
        {{{&b, false}, {&a, false}}, {"B", "A"}},
        {{{&a, false}, {&c, false}}, {"A", "C"}},  // equal: left alone
        {{{&c, false}, {&a, false}}, {"C", "A"}},
        {{{&b, true}, {&a, false}}, {"A", "B"}},  // the high-level zone goes last whatever its count
        {{{&a, false}, {&b, true}}, {"A", "B"}},
    };
    for (auto c : cases) {
        prof_lua_sort(c.list, node_zone_less);
        EXPECT_EQ(names(c.list), c.sorted);
    }
}

// The median-of-three step alone: Z3 goes first, Z1 last, and Z2 stays where it is although it ties with Z1.
TEST(ProfLuaSort, ThreeNodeZonesWithATie) {
    const ProfZone z1 = zone("Z1", 5);
    const ProfZone z2 = zone("Z2", 5);
    const ProfZone z3 = zone("Z3", 7);
    std::vector<NodeZone> list = {{&z1, false}, {&z2, false}, {&z3, false}};
    prof_lua_sort(list, node_zone_less);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Z3", "Z2", "Z1"}));
}

// Equal keys do not keep their data order: a stable sort would give Z1 before Z2 here.
TEST(ProfLuaSort, EqualZonesAreNotKeptInDataOrder) {
    std::vector<ProfZone> zones;
    for (const auto& [name, count] : std::vector<std::pair<const char*, int>>{
             {"A1", 1}, {"B1", 2}, {"A2", 1}, {"B2", 2}, {"A3", 1}, {"B3", 2}, {"A4", 1}, {"B4", 2}})
        zones.push_back(zone(name, count));
    std::vector<NodeZone> list;
    for (const ProfZone& z : zones)
        list.emplace_back(&z, false);
    prof_lua_sort(list, node_zone_less);
    // The order lua5.1's table.sort gives for the same list and order (run once by hand).
    EXPECT_EQ(names(list), (std::vector<std::string>{"B4", "B3", "B2", "B1", "A2", "A4", "A3", "A1"}));
}

// An order that contradicts itself may give any order, but the scans stay inside the list and
// every element is kept.
TEST(ProfLuaSort, AContradictoryOrderStaysInsideTheList) {
    for (int n = 0; n <= 40; ++n) {
        for (int variant = 0; variant < 3; ++variant) {
            std::vector<int> list;
            for (int i = 0; i < n; ++i)
                list.push_back(i);
            unsigned state = 12345u + static_cast<unsigned>(n);
            prof_lua_sort(list, [&](int x, int y) {
                if (variant == 0) return true;
                if (variant == 1) return x != y;
                state = state * 1103515245u + 12345u;
                return (state >> 16) % 2 == 0;
            });
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> expected;
            for (int i = 0; i < n; ++i)
                expected.push_back(i);
            EXPECT_EQ(sorted, expected) << "n " << n << ", variant " << variant;
        }
    }
}

}  // namespace
}  // namespace hub
