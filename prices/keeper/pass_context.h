#pragma once

// What the steps of one price pass share: the platform objects, the pass's inputs, its result and
// its working sets. Lives on the stack of PriceKeeper::run; the matcher's callbacks hold it by
// reference and run inside the pass, on its thread.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "prices/documents/house_records.h"
#include "prices/documents/house_table.h"
#include "prices/keeper/price_keeper.h"
#include "prices/match/match_records.h"
#include "prices/net/price_fetcher.h"
#include "prices/settings/price_config.h"

namespace lw {

struct PassContext {
    PassContext(IFileSystem& fs_in, const HubStore& store_in, IClock& clock_in, const WowFlavor& flavour_in,
                const PriceConfigRead& settings_in, IPriceFetcher* fetcher_in, double now_in, PricePass& pass_in)
        : fs(fs_in),
          store(store_in),
          clock(clock_in),
          flavour(flavour_in),
          settings(settings_in),
          fetcher(fetcher_in),
          now(now_in),
          pass(pass_in) {}

    IFileSystem& fs;
    const HubStore& store;
    IClock& clock;
    const WowFlavor& flavour;
    const PriceConfigRead& settings;
    IPriceFetcher* fetcher;
    double now;
    PricePass& pass;

    bool settings_ok = false;
    std::int32_t ruleset = 0;
    std::string region;
    // Realm key -> the first realm name given for it.
    std::map<std::string, std::string> realm_names;
    std::vector<std::string> realm_keys;  // byte order
    std::vector<std::string> character_factions;
    std::string cache_folder;

    std::map<std::string, PriceHouseTable> kept;
    std::set<std::string> matched;
    std::set<std::string> covered;
    std::map<std::string, std::string> guesses;  // faction -> house key
    std::map<std::string, int> open_counts;      // faction -> open realm-less houses
    std::set<std::string> needed;
    std::set<std::string> asked;
    // The v1 list of this pass, once read.
    std::optional<HouseList> list;
    // Every downloaded table was kept on disk.
    bool every_copy_kept = true;
};

// The matcher's three callbacks.
std::vector<MatchHouse> list_match_houses(PassContext& ctx);
std::optional<PriceHouseTable> fetch_house_table(PassContext& ctx, const MatchHouse& house);
MatchHourTable hour_table(PassContext& ctx, const MatchHouse& house, const std::vector<std::int64_t>& item_ids,
                          double hour);

// Downloads one house's table; on success it is kept on disk (when it can be) and in `kept`.
// Counts `downloaded` or `failed`.
std::optional<PriceHouseTable> download_house_table(PassContext& ctx, const std::string& key);

// Selection rules over the v1 list.
bool faction_wanted(const PassContext& ctx, const std::string& faction);
bool house_wanted(const PassContext& ctx, const HouseRecord& house);
std::map<std::string, int> count_open_houses(const PassContext& ctx);
void read_matched_houses(PassContext& ctx);
void guess_faction_houses(PassContext& ctx, IPriceFetcher* fetcher);
// Takes the houses of the list the characters need and downloads those that are newer on the
// server; fills `needed`.
void select_and_download(PassContext& ctx);

// Loads this region's kept tables and removes stale files of every region.
void load_kept_tables(PassContext& ctx);
// After a used list: removes kept tables that nothing needs. `folders` is the stored folders
// table of the price notes.
void remove_unneeded_tables(PassContext& ctx, const Value& folders);

}  // namespace lw
