#pragma once

// One load-change-save of a Hub store at a time, inside the program. A store is loaded, changed
// and saved whole, so two job runners that change the same store at once (the price pass and the
// auction desk's tasks both change "house-match" and "price-config") would each save their own
// copy, and the later save would silently drop the other's change. Every such sequence holds the
// store's guard from its load to its save. Reads alone need no guard: a save replaces the file by
// a rename, so a reader sees the old or the new table.
//
// The guard is re-entrant on one thread. Hold one store's guard at a time, and never across a
// call to the price server: a sequence that waits on the network (the house matcher) reloads the
// store under the guard at its end and applies its own changes to what it finds.

#include <mutex>
#include <string_view>

#include "core/store/hub_store.h"

namespace lw {

class StoreEditGuard {
public:
    // Spellings of the store's folder that differ only in separators share a guard.
    StoreEditGuard(const HubStore& store, std::string_view name);
    StoreEditGuard(const StoreEditGuard&) = delete;
    StoreEditGuard& operator=(const StoreEditGuard&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace lw
