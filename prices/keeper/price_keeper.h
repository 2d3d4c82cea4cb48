#pragma once

// The price pass of one WoW Forever game folder: at most once an hour (or when the user asks) it
// asks the price server for the region's list of auction houses, downloads the price tables the
// player's characters need, lets the house matcher match the player's own in-game scans to the
// server's houses, keeps each table at most 30 days in the data folder, and hands the tables to
// the game as Prices.lua of the plans add-on. A pass never fails as a whole: everything it did,
// refused or could not do is in its result, and the next pass starts again from the notes it kept
// in the "price-state" store.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "prices/net/price_fetcher.h"
#include "prices/settings/price_config.h"

namespace lw {

inline constexpr std::string_view price_state_store = "price-state";
inline constexpr std::string_view house_cache_folder = "price-houses";
// The most house tables a pass keeps in the price document.
inline constexpr std::size_t price_pass_max_houses = 24;

struct PricePass {
    bool ok = true;             // false when the price notes could not be read or saved
    bool tried = false;         // the hourly ask ran ("lastTry" was written)
    bool list_used = false;     // the house list was read and selected from, or confirmed unchanged
    bool etag_sent = false;     // the list was asked with the kept entity tag
    bool not_modified = false;  // and the server answered 304
    std::string region;
    // The characters' realm names, one per realm key, in realm-key byte order.
    std::vector<std::string> realms;
    std::int32_t houses = 0;            // tables in the price document
    std::int32_t downloaded = 0;        // tables downloaded and accepted
    std::int32_t failed = 0;            // tables that could not be downloaded
    std::int32_t stale_removed = 0;     // kept files removed at the start
    std::int32_t unneeded_removed = 0;  // kept files removed because nothing needs them
    std::int32_t scans = 0;             // from the house matcher
    std::int32_t matched = 0;
    std::int32_t unsure = 0;
    std::int32_t histories_asked = 0;
    std::int32_t confident = 0;  // named realms' entries of the document that are not guesses
    std::int32_t guessed = 0;    // and those that are
    std::int32_t files_written = 0;
    std::int32_t file_failures = 0;
    double newest = 0;    // the newest table time in the document; 0 when none
    double last_try = 0;  // the last hourly ask as now kept; 0 when never
    std::string note;     // why nothing could be asked, at most one sentence
    std::vector<std::string> messages;
};

// Built on the caller's stack for each job; owns nothing.
struct PriceKeeper {
    IFileSystem* fs = nullptr;
    const HubStore* store = nullptr;
    IClock* clock = nullptr;

    // `realms`: the realm names of the flavour's characters (repeats allowed); `fetcher` may be
    // null (nothing is asked then, but kept tables are swept and Prices.lua is brought in line);
    // `force` asks even when the last ask is less than an hour old.
    PricePass run(const WowFlavor& flavour, const std::vector<std::string>& realms, const PriceConfigRead& settings,
                  IPriceFetcher* fetcher, double now, bool force) const;
};

}  // namespace lw
