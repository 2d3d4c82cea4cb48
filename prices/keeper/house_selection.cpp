// Which houses of the region's list a pass takes: those that list a character's realm, the
// commodities house, the houses matched to the player's scans, and a faction's only realm-less
// house (or the best guess among several). What it takes and finds newer on the server it downloads.

#include <algorithm>

#include "prices/client/cached_download.h"
#include "prices/keeper/pass_context.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/realm_names.h"

namespace lw {
namespace {

constexpr double thirty_days = 2'592'000;
constexpr double list_max_age = 3'600;
constexpr const char* named_factions[] = {"Alliance", "Horde", "Neutral"};

bool is_named_faction(const std::string& faction) {
    return faction == "Alliance" || faction == "Horde" || faction == "Neutral";
}

}  // namespace

// Only the three named factions are ever filtered; a house with another or an empty faction is
// wanted by everyone. With no character factions known, nothing is filtered either.
bool faction_wanted(const PassContext& ctx, const std::string& faction) {
    if (!is_named_faction(faction)) return true;
    const auto& mine = ctx.character_factions;
    return mine.empty() || std::find(mine.begin(), mine.end(), faction) != mine.end();
}

// Judges realm-less houses only; select_and_download takes the others by their realms. The order
// of the tests is the rule: a match wins over a covered faction, and a guess wins over the
// ruleset.
bool house_wanted(const PassContext& ctx, const HouseRecord& house) {
    if (!house.realms.empty() || house.id == "commodities" || ctx.now - house.updated > thirty_days) return false;
    if (ctx.matched.count(house.id) != 0) return true;
    // A covered faction has a match for each of the player's realms, so its unmatched houses add
    // nothing.
    if (!faction_wanted(ctx, house.faction) || ctx.covered.count(house.faction) != 0) return false;
    const auto guess = ctx.guesses.find(house.faction);
    if (guess != ctx.guesses.end()) return house.id == guess->second;
    // An unknown ruleset, or a house that states none, rules nothing out.
    if (ctx.ruleset != 0 && !house.rulesets.empty())
        return std::find(house.rulesets.begin(), house.rulesets.end(), ctx.ruleset) != house.rulesets.end();
    return true;
}

std::map<std::string, int> count_open_houses(const PassContext& ctx) {
    std::map<std::string, int> counts;
    if (!ctx.list) return counts;
    for (const HouseRecord& house : *ctx.list) {
        // Matched houses are certain and are taken anyway; counting them would make a single
        // unmatched house look ambiguous.
        if (ctx.matched.count(house.id) == 0 && house_wanted(ctx, house)) ++counts[house.faction];
    }
    return counts;
}

// Both sets are emptied first, so unreadable notes leave no match from an earlier call.
// `realm_keys` must be sorted for the binary search.
void read_matched_houses(PassContext& ctx) {
    ctx.matched.clear();
    ctx.covered.clear();
    const HouseMatchNotes notes = load_house_match_notes(ctx.store);
    if (!notes.ok) return;
    std::map<std::string, std::size_t> counts;
    for (const HouseMatch& match : notes.matches) {
        if (match.region != ctx.region) continue;
        const bool region_wide = match.realm_key.empty();
        if (!region_wide && !std::binary_search(ctx.realm_keys.begin(), ctx.realm_keys.end(), match.realm_key))
            continue;
        ctx.matched.insert(match.house);
        // A match without a realm stands for all realms at once: with three realms it adds 3 and
        // covers the faction alone, while realm matches add 1 each.
        counts[match.faction] += region_wide ? ctx.realm_keys.size() : 1;
    }
    // With no realms the test below would be 0 >= 0 and cover all three factions.
    if (ctx.realm_keys.empty()) return;
    for (const char* faction : named_factions) {
        if (counts[faction] >= ctx.realm_keys.size()) ctx.covered.insert(faction);
    }
}

void guess_faction_houses(PassContext& ctx, IPriceFetcher* fetcher) {
    const V2PriceClient client{true, &ctx.fs, &ctx.store};
    const V2Fetched<V2HouseList> list = get_houses(client, ctx.settings, ctx.region, fetcher, ctx.now, list_max_age);
    if (!list.doc) return;
    for (const char* faction : named_factions) {
        std::size_t count = 0;
        const V2House* best = house_for_realm(*list.doc, faction, ctx.ruleset, ctx.now, &count);
        if (best != nullptr && count > 1 && faction_wanted(ctx, faction)) ctx.guesses[faction] = best->id;
    }
}

// `ctx.list` must be set, as it is read without a test, and read_matched_houses has to run first
// because the counts rest on its sets.
void select_and_download(PassContext& ctx) {
    const HouseList& list = *ctx.list;
    ctx.open_counts = count_open_houses(ctx);
    const bool some_open = std::any_of(ctx.open_counts.begin(), ctx.open_counts.end(),
                                       [](const auto& entry) { return entry.second >= 2; });
    if (ctx.settings_ok && ctx.guesses.empty() && some_open) {
        guess_faction_houses(ctx, ctx.fetcher);
        // A guess makes house_wanted refuse the faction's other unmatched houses, so the counts
        // are stale: three open houses become one if the guessed house is in the list.
        ctx.open_counts = count_open_houses(ctx);
    }

    std::vector<const HouseRecord*> taken;
    bool ambiguous = false;
    for (const HouseRecord& house : list) {
        bool serves = house.id == "commodities";
        for (const std::string& realm : house.realms) {
            // The list's realm names go through realm_key so that they compare with the player's
            // keys.
            serves = serves || std::binary_search(ctx.realm_keys.begin(), ctx.realm_keys.end(), realm_key(realm));
        }
        bool take = serves;
        if (house_wanted(ctx, house)) {
            if (ctx.matched.count(house.id) != 0 || ctx.open_counts[house.faction] < 2) {
                take = true;
            } else {
                // With two or more open houses left in a faction, none of them is taken on that
                // ground; the player is told instead.
                ambiguous = true;
            }
        }
        // The age is tested again because houses taken by realm, and the commodities house, never
        // passed the test in house_wanted.
        if (take && ctx.now - house.updated <= thirty_days) taken.push_back(&house);
    }
    if (ambiguous) {
        ctx.pass.messages.emplace_back(
            "Several WoW Forever auction houses were found, and none is matched to your realm yet. Open the auction "
            "house in the game once so Corvane Hub can find yours.");
    }
    // Ordering by id makes the cut below pick the same houses whatever order the list came in.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const HouseRecord* a, const HouseRecord* b) { return a->id < b->id; });
    if (taken.size() > price_pass_max_houses) {
        taken.resize(price_pass_max_houses);
        ctx.pass.messages.push_back("More auction houses matched than Corvane Hub keeps; only the first " +
                                    std::to_string(price_pass_max_houses) + " were taken.");
    }

    if (!ctx.fs.is_dir(ctx.cache_folder)) ctx.fs.make_dirs(ctx.cache_folder);
    for (const HouseRecord* house : taken) {
        // Noted before the skip and the download, so remove_unneeded_tables spares the table even
        // when it is current or the download fails.
        ctx.needed.insert(house->id);
        const auto kept = ctx.kept.find(house->id);
        if (kept != ctx.kept.end() && kept->second.updated >= house->updated) continue;
        // The result can be dropped: the call itself updates `ctx.kept` and the pass's counts.
        download_house_table(ctx, house->id);
    }
    // Downloads that failed while the matcher asked count here too: one sentence per pass.
    const int failed = ctx.pass.failed;
    if (failed > 0) {
        ctx.pass.messages.push_back(std::to_string(failed) + (failed == 1 ? " auction house" : " auction houses") +
                                    " could not be downloaded; the last good prices are kept (at most 30 days).");
    }
}

}  // namespace lw
