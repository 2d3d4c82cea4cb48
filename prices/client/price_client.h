#pragma once

// What the price-v2 cache and the cached downloads work with: the file system and the Hub store
// of the data folder. Callers build one on their stack for each use; it owns nothing and keeps no
// state between calls (all state lives in the cache files).

#include "core/platform/file_system.h"
#include "core/store/hub_store.h"

namespace lw {

struct V2PriceClient {
    // After every write of a cache file, sweep the cache with the current time. The price keeper
    // leaves it off for its many item histories and sweeps once itself after its house matching.
    bool sweep_after_write = false;
    IFileSystem* fs = nullptr;        // all file access; not owned
    const HubStore* store = nullptr;  // gives the data folder and whether it is safe; not owned
};

}  // namespace lw
