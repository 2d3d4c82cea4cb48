#pragma once

// A writer that read a store, asked a server for minutes and then saves, must not write its old
// copy over what another writer saved meanwhile. Under the store's guard it loads the store again
// and lays over it only what it changed itself: the difference between the copy it read
// (`at_start`) and its own (`mine`). What both changed goes the writer's way.

namespace lw {

// Key by key: a key that `mine` added, changed or removed since `at_start` is as `mine` has it;
// every other key is as `on_disk` has it.
template <typename Map>
Map merge_map_changes(const Map& at_start, const Map& mine, const Map& on_disk) {
    Map merged = on_disk;
    for (const auto& [key, value] : mine) {
        const auto start = at_start.find(key);
        if (start == at_start.end() || !(start->second == value)) merged.insert_or_assign(key, value);
    }
    for (const auto& [key, value] : at_start) {
        if (mine.find(key) == mine.end()) merged.erase(key);
    }
    return merged;
}

// One value taken whole: `mine` when the writer changed it, else `on_disk`.
template <typename T>
T merge_value_change(const T& at_start, const T& mine, const T& on_disk) {
    return mine == at_start ? on_disk : mine;
}

}  // namespace lw
