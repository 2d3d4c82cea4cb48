#pragma once

// One load-change-save of a Hub store at a time. A store is loaded, changed and saved whole, so
// two writers that change the same store at once would each save their own copy, and the later
// save would silently drop the other's change. The writers meet inside the program (two job
// runners: the price pass and the auction desk's tasks both change "house-match" and
// "price-config") and between programs: the window and the background instance run at once over
// one data folder. Every such sequence holds the store's guard from its load to its save. Reads
// alone need no guard: a save replaces the file by a rename, so a reader sees the old or the new
// table.
//
// The guard is a mutex inside the program and, around the outermost hold on a thread, a lock on
// the file "<name>.lock" beside the store (FileLock) between programs: always the mutex first, so
// a thread never waits for the file while another thread of its own program holds it. The file
// lock is skipped, leaving the mutex alone, where it cannot be had: a data folder that is not (yet)
// a real folder on this machine's disk (the fake file systems of tests; the very first save, which
// makes the folder), a folder where the lock file cannot be made (read-only), a file system
// without locks. A save there works, or fails, just as it would without the lock.
//
// The guard is re-entrant on one thread. Hold one store's guard at a time (or several in one fixed
// order), and never across a call to a server: the other instance would wait for the whole call.
// A sequence that waits on the network (the house matcher, the report pass) reloads the store
// under the guard at its end and lays its own changes over what it finds.

#include <mutex>
#include <string_view>

#include "core/store/hub_store.h"

namespace lw {

struct StoreEditSlot;

class StoreEditGuard {
public:
    // Spellings of the store's folder that differ only in separators share a guard.
    StoreEditGuard(const HubStore& store, std::string_view name);
    ~StoreEditGuard();
    StoreEditGuard(const StoreEditGuard&) = delete;
    StoreEditGuard& operator=(const StoreEditGuard&) = delete;

private:
    StoreEditSlot& slot_;
    std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace lw
