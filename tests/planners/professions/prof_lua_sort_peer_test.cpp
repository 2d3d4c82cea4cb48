// The zone sort against the game's own kind of sort: lua5.1 (a comparison peer run as a separate
// program, never linked) sorts the same lists with table.sort and the same two orders, and every
// list must come out in the same order, ties included. Skipped where lua5.1 is not installed;
// under CI, where the test command installs it, its absence fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "planners/professions/prof_lua_sort.h"
#include "professions/zone_orders.h"
#include "tests/support/ci.h"
#include "tests/support/peer_random.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using Random = lw::test::TestRandom;

// One line per list: "F skill margin" then id, minimum level and zone skill of each zone, or "N"
// then id, count and high-level flag (0 or 1) of each zone. Ids are the zones' places in the list,
// from 1. Each answer line is the list's number, a colon and the ids in sorted order.
constexpr const char* peer_script = R"lua(
local function fish_less(s, m)
  return function(x, y)
    local xo = s >= x.skill + m
    local yo = s >= y.skill + m
    if xo ~= yo then return xo end
    if x.minLevel ~= y.minLevel then return x.minLevel < y.minLevel end
    return x.skill < y.skill
  end
end
local function node_less(x, y)
  if x.high ~= y.high then return y.high end
  return x.count > y.count
end
local number = 0
for line in io.lines() do
  local words = {}
  for w in line:gmatch("%S+") do words[#words + 1] = w end
  local list, less, k = {}, nil, nil
  if words[1] == "F" then
    less, k = fish_less(tonumber(words[2]), tonumber(words[3])), 4
    while k <= #words do
      list[#list + 1] = {id = tonumber(words[k]), minLevel = tonumber(words[k + 1]), skill = tonumber(words[k + 2])}
      k = k + 3
    end
  else
    less, k = node_less, 2
    while k <= #words do
      list[#list + 1] = {id = tonumber(words[k]), count = tonumber(words[k + 1]), high = words[k + 2] == "1"}
      k = k + 3
    end
  end
  table.sort(list, less)
  local ids = {}
  for i, e in ipairs(list) do ids[i] = e.id end
  number = number + 1
  io.write(number, ":", table.concat(ids, " "), "\n")
end
)lua";

struct PeerList {
    bool fishing = false;
    FishZoneLess fish_order;
    std::vector<ProfZone> zones;
    std::vector<bool> high;
};

// Few distinct keys, so most lists hold ties; skills and levels as the fishing and node data
// hold them, negative zone skills included.
PeerList random_list(Random& r) {
    static const int skills[] = {-70, -20, 0, 55, 130, 205, 330};
    static const int levels[] = {1, 1, 10, 25, 40};
    static const int counts[] = {1, 2, 3, 3, 5, 12};
    static const int margins[] = {70, 70, 70, 0, 25};
    PeerList list;
    list.fishing = r.below(2) == 0;
    list.fish_order = {r.below(331), r.pick(margins)};
    // Some lists draw from a single key, so that every pair ties.
    const bool all_equal = r.below(10) == 0;
    const int n = r.below(41);
    for (int i = 0; i < n; ++i) {
        ProfZone z;
        z.name = std::to_string(i + 1);
        z.minLevel = all_equal ? 10 : r.pick(levels);
        z.skill = all_equal ? 55 : r.pick(skills);
        z.count = all_equal ? 3 : r.pick(counts);
        list.zones.push_back(z);
        list.high.push_back(!all_equal && r.below(4) == 0);
    }
    return list;
}

std::string peer_line(const PeerList& list) {
    std::string line = list.fishing
                           ? "F " + std::to_string(list.fish_order.skill) + " " + std::to_string(list.fish_order.margin)
                           : "N";
    for (std::size_t i = 0; i < list.zones.size(); ++i) {
        const ProfZone& z = list.zones[i];
        line += " " + z.name;
        if (list.fishing) {
            line += " " + std::to_string(z.minLevel) + " " + std::to_string(z.skill);
        } else {
            line += " " + std::to_string(z.count) + (list.high[i] ? " 1" : " 0");
        }
    }
    return line;
}

std::string our_order(const PeerList& list) {
    std::vector<std::string> ids;
    if (list.fishing) {
        std::vector<const ProfZone*> sorted;
        for (const ProfZone& z : list.zones)
            sorted.push_back(&z);
        prof_lua_sort(sorted, list.fish_order);
        for (const ProfZone* z : sorted)
            ids.push_back(z->name);
    } else {
        std::vector<NodeZone> sorted;
        for (std::size_t i = 0; i < list.zones.size(); ++i)
            sorted.emplace_back(&list.zones[i], list.high[i]);
        prof_lua_sort(sorted, node_zone_less);
        for (const NodeZone& z : sorted)
            ids.push_back(z.first->name);
    }
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : " ") + id;
    return text;
}

TEST(ProfLuaSortAgainstPeer, EveryListInTheSameOrder) {
    if (!lw::test::lua_peer_installed()) {
        if (lw::test::running_under_ci()) FAIL() << "lua5.1 is not installed (CI)";
        GTEST_SKIP() << "lua5.1 is not installed";
    }
    constexpr int list_count = 4000;
    Random r{0x2545f4914f6cdd1dull};
    std::vector<PeerList> lists;
    std::string input;
    for (int i = 0; i < list_count; ++i) {
        lists.push_back(random_list(r));
        input += peer_line(lists.back()) + "\n";
    }
    // The lists the sort's own tests name, so that the peer confirms them too.
    auto add_nodes = [&](std::vector<int> counts) {
        PeerList list;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            ProfZone z;
            z.name = std::to_string(i + 1);
            z.count = counts[i];
            list.zones.push_back(z);
            list.high.push_back(false);
        }
        lists.push_back(list);
        input += peer_line(list) + "\n";
    };
    add_nodes({5});
    add_nodes({5, 7});
    add_nodes({7, 5});
    add_nodes({5, 5, 7});
    add_nodes({1, 2, 1, 2, 1, 2, 1, 2});

    lw::test::TempFolder tmp;
    const std::string script = tmp.write("sort.lua", peer_script);
    const std::string lists_path = tmp.write("lists.txt", input);
    const std::string out = tmp.at("sorted.txt");
    const std::string command = "lua5.1 '" + script + "' < '" + lists_path + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream peer(lw::test::TempFolder::read(out));

    int compared = 0;
    int differing = 0;
    std::string line;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        ASSERT_TRUE(std::getline(peer, line)) << "the peer answered " << i << " lists of " << lists.size();
        const std::string prefix = std::to_string(i + 1) + ":";
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
        const std::string expected = line.substr(prefix.size());
        const std::string ours = our_order(lists[i]);
        if (ours != expected && ++differing <= 5) {
            ADD_FAILURE() << "list " << i + 1 << ": " << peer_line(lists[i]) << "\n  ours:   " << ours
                          << "\n  lua5.1: " << expected;
        }
        ++compared;
    }
    EXPECT_EQ(differing, 0) << "lists sorted differently from lua5.1";
    EXPECT_EQ(compared, list_count + 5);
}

}  // namespace
}  // namespace hub
