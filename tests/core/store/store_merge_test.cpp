// Laying one writer's changes over what another writer saved meanwhile: every kind of change of
// either side, key by key, and a value taken whole.

#include "core/store/store_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace lw {
namespace {

using Map = std::map<std::string, int>;

// A key takes my state where that differs from start, and the disk's otherwise. Being absent
// counts as a state: from a=1, my removal beats the disk's a=7, and my a=5 beats the disk's
// removal.
TEST(StoreMerge, MineWinsWhereIChangedAndTheDiskElsewhere) {
    struct Row {
        const char* what;
        Map start, mine, disk, merged;
    };
    const Row rows[] = {
        {"nobody changed anything", {{"a", 1}}, {{"a", 1}}, {{"a", 1}}, {{"a", 1}}},
        {"I added", {}, {{"a", 1}}, {}, {{"a", 1}}},
        {"the other added", {}, {}, {{"b", 2}}, {{"b", 2}}},
        {"both added other keys", {}, {{"a", 1}}, {{"b", 2}}, {{"a", 1}, {"b", 2}}},
        {"I changed", {{"a", 1}}, {{"a", 5}}, {{"a", 1}}, {{"a", 5}}},
        {"the other changed", {{"a", 1}}, {{"a", 1}}, {{"a", 7}}, {{"a", 7}}},
        {"both changed one key", {{"a", 1}}, {{"a", 5}}, {{"a", 7}}, {{"a", 5}}},
        {"I removed", {{"a", 1}, {"b", 2}}, {{"b", 2}}, {{"a", 1}, {"b", 2}}, {{"b", 2}}},
        {"the other removed", {{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 2}}, {{"b", 2}}, {{"b", 2}}},
        {"I removed what the other changed", {{"a", 1}}, {}, {{"a", 7}}, {}},
        {"the other removed what I changed", {{"a", 1}}, {{"a", 5}}, {}, {{"a", 5}}},
    };
    for (const Row& row : rows) {
        // The order of the arguments matters: with mine and disk swapped, "both changed one key"
        // would give 7 instead of 5.
        EXPECT_EQ(merge_map_changes(row.start, row.mine, row.disk), row.merged) << row.what;
    }
}

TEST(StoreMerge, AValueIsTakenWhole) {
    const auto pair = [](int a, int b) { return std::make_pair(a, b); };
    EXPECT_EQ(merge_value_change(pair(1, 1), pair(1, 1), pair(2, 3)), pair(2, 3)) << "only the other changed it";
    EXPECT_EQ(merge_value_change(pair(1, 1), pair(1, 4), pair(2, 3)), pair(1, 4)) << "mine, never half of each";
}

}  // namespace
}  // namespace lw
