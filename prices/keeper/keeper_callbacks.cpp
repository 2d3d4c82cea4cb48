// The house matcher's ways to the price server and its caches during a price pass, and the
// download of one house table that the selection shares with them.

#include <cmath>

#include "core/addon/plans_addon.h"
#include "core/base/paths.h"
#include "prices/client/cached_download.h"
#include "prices/keeper/pass_context.h"
#include "prices/match/house_matcher.h"
#include "prices/settings/price_addresses.h"

namespace lw {
namespace {

constexpr double thirty_days = 2'592'000;
constexpr double list_max_age = 3'600;
constexpr double day = 86'400;
// A kept item history is used whatever its age; only the pass decides when to ask again.
constexpr double kept_only_age = 1e12;
constexpr std::string_view copy_not_kept =
    "Corvane Hub could not keep a copy of one auction house's prices; they are used this time only.";

V2PriceClient client(const PassContext& ctx, bool sweep) { return V2PriceClient{sweep, &ctx.fs, &ctx.store}; }

// Such an answer is likely to meet the next item too (429 is too many requests, 500 and up are
// server errors), so hour_table gives up the whole run.
bool stops_the_asks(int status) { return status == 0 || status == 429 || status >= 500; }

}  // namespace

// Every way of ending without a usable table, a missing address or fetcher included, adds one to
// `failed` and leaves `ctx.kept` alone, so an older copy stays in use.
std::optional<PriceHouseTable> download_house_table(PassContext& ctx, const std::string& key) {
    const std::optional<std::string> url = house_table_url(ctx.settings.endpoint, ctx.region, key);
    std::optional<PriceHouseTable> table;
    HttpResult answer;
    if (url && ctx.fetcher != nullptr) {
        answer = ctx.fetcher->get(*url, static_cast<std::int64_t>(house_table_max_bytes));
        if (answer.status == 200 && answer.body.size() <= house_table_max_bytes) {
            PriceHouseTable parsed = parse_house_table(answer.body, key, nullptr);
            if (parsed.ok && ctx.now - parsed.updated <= thirty_days) table = std::move(parsed);
        }
    }
    if (!table) {
        ++ctx.pass.failed;
        return std::nullopt;
    }
    if (!ctx.fs.is_dir(ctx.cache_folder)) ctx.fs.make_dirs(ctx.cache_folder);
    // The body is stored as received, since load_kept_tables parses it again with the same parser.
    // A failed write does not lose the table: it still enters `ctx.kept` and counts as downloaded.
    if (!write_file_replacing(ctx.fs, join_path(ctx.cache_folder, house_cache_name(ctx.region, key)), answer.body)) {
        ctx.pass.messages.emplace_back(copy_not_kept);
        ctx.every_copy_kept = false;
    }
    ctx.kept[key] = *table;
    ++ctx.pass.downloaded;
    return table;
}

std::vector<MatchHouse> list_match_houses(PassContext& ctx) {
    std::vector<MatchHouse> houses;
    const V2Fetched<V2HouseList> list =
        get_houses(client(ctx, true), ctx.settings, ctx.region, ctx.fetcher, ctx.now, list_max_age);
    if (!list.doc) return houses;
    for (const V2House& house : list.doc->houses) {
        // These need no matching: select_and_download takes them by realm or by id.
        if (!house.realms.empty() || house.id == "commodities") continue;
        houses.push_back(MatchHouse{house.id, house.faction, house.updated, house.listingCount, house.rulesets});
    }
    return houses;
}

std::optional<PriceHouseTable> fetch_house_table(PassContext& ctx, const MatchHouse& house) {
    // Noted before anything can fail, so remove_unneeded_tables leaves this house's table in
    // place.
    ctx.asked.insert(house.id);
    const auto kept = ctx.kept.find(house.id);
    if (kept != ctx.kept.end() && kept->second.updated >= house.updated) return kept->second;
    if (std::optional<PriceHouseTable> fresh = download_house_table(ctx, house.id)) return fresh;
    // Reached only after a failed download; an older table serves the matcher better than none.
    const auto older = ctx.kept.find(house.id);
    if (older != ctx.kept.end()) return older->second;
    return std::nullopt;
}

// `ok` is set only once the whole list has been gone through. An early return hands back the rows
// gathered so far without setting it.
MatchHourTable hour_table(PassContext& ctx, const MatchHouse& house, const std::vector<std::int64_t>& item_ids,
                          double hour) {
    MatchHourTable result;
    if (item_ids.empty()) {
        result.ok = true;
        return result;
    }
    const V2PriceClient quiet = client(ctx, false);
    for (const std::int64_t item : item_ids) {
        std::optional<V2ItemHistory> history =
            get_item_history(quiet, ctx.settings, ctx.region, house.id, item, nullptr, ctx.now, kept_only_age).doc;
        // Asks when nothing is kept, when the hour lies after the kept history's update, or when
        // no row is near the hour and the history is a day old. One updated 26 hours ago without
        // such a row is asked for again; one updated 5 hours ago is not, and the item counts as
        // missing.
        const bool ask = !history || hour > history->updated ||
                         (!nearest_hour_row(history->hourly, hour) && ctx.now - history->updated >= day);
        if (ask) {
            // The first call had no fetcher and a huge age limit; this one has the fetcher and an
            // age limit of 0.
            V2Fetched<V2ItemHistory> fetched =
                get_item_history(quiet, ctx.settings, ctx.region, house.id, item, ctx.fetcher, ctx.now, 0);
            history = std::move(fetched.doc);
            if (!fetched.asked) return result;
            // Counted before the status is looked at, so failed requests count too.
            ++result.asked;
            if (stops_the_asks(fetched.status)) return result;
            // A 404 puts the item in neither `rows` nor `missing`, and the run goes on.
            if (fetched.status == 404) continue;
        }
        const std::optional<V2HourRow> row = history ? nearest_hour_row(history->hourly, hour) : std::nullopt;
        if (!row) {
            result.missing.push_back(item);
            continue;
        }
        // A row with no units or no price is a known hour with nothing to compare, so the item is
        // not reported as missing.
        if (row->listed > 0 && row->lowest > 0)
            result.rows.push_back(HouseItem{item, row->lowest, row->lowest, row->listed});
    }
    result.ok = true;
    return result;
}

}  // namespace lw
