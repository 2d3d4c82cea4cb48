// The house tables a pass keeps in "price-houses" of the data folder, one file per region and
// house holding the body as the server sent it: loaded at the start (stale files of every region
// removed), and after a used list the ones nothing needs any more removed.

#include "core/base/paths.h"
#include "prices/keeper/pass_context.h"
#include "prices/match/house_match_notes.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr double thirty_days = 2'592'000;
constexpr std::string_view json_suffix = ".json";

}  // namespace

void load_kept_tables(PassContext& ctx) {
    if (!ctx.store.folder_is_safe() || !ctx.fs.is_dir(ctx.cache_folder)) return;
    const std::optional<std::vector<std::string>> names = ctx.fs.list(ctx.cache_folder);
    if (!names) return;
    for (const std::string& name : *names) {
        if (name.size() <= json_suffix.size() || !name.ends_with(json_suffix)) continue;
        const std::size_t dash = name.find('-');
        const std::string region = name.substr(0, dash);
        const std::string key = dash == std::string::npos
                                    ? std::string()
                                    : name.substr(dash + 1, name.size() - json_suffix.size() - dash - 1);
        if (!is_known_region(region) || !is_ruleset_key(key)) continue;
        const std::string path = join_path(ctx.cache_folder, name);
        // A file longer than any table the server may send is no table.
        std::string text;
        PriceHouseTable table;
        if (ctx.fs.read_prefix(path, text, house_table_max_bytes) && text.size() <= house_table_max_bytes)
            table = parse_house_table(text, key, nullptr);
        if (!table.ok || ctx.now - table.updated > thirty_days) {
            if (ctx.fs.remove(path)) ++ctx.pass.stale_removed;
            continue;
        }
        if (region == ctx.region) ctx.kept[key] = std::move(table);
    }
}

void remove_unneeded_tables(PassContext& ctx, const Value& folders) {
    if (!ctx.store.folder_is_safe()) return;
    std::set<std::string> others;
    if (const Table* table = folders.as_table()) {
        for (const Entry& entry : table->entries) {
            if (!entry.first.is_string() || entry.first.as_string() == ctx.flavour.folder || !entry.second.is_table())
                continue;
            const Value* region = table_get(*entry.second.as_table(), "region");
            if (region != nullptr && region->is_string() && region->as_string() != ctx.region) continue;
            const Value* ids = table_get(*entry.second.as_table(), "ids");
            if (ids == nullptr || !ids->is_table()) continue;
            for (const Entry& id : ids->as_table()->entries) {
                if (id.second.is_string()) others.insert(id.second.to_string());
            }
        }
    }

    std::set<std::string> open;
    const HouseMatchNotes notes = load_house_match_notes(ctx.store);
    for (const char* faction : {"Alliance", "Horde", "Neutral"}) {
        // A faction whose scan is still unsettled keeps every table the matcher may look at again.
        if (!notes.ok || (notes.unsure.count(house_match_key(ctx.region, "", faction)) != 0 &&
                          !find_house_match(notes, ctx.region, faction, ctx.realm_keys))) {
            open.insert(faction);
        }
    }

    for (auto it = ctx.kept.begin(); it != ctx.kept.end();) {
        const std::string& key = it->first;
        if (ctx.needed.count(key) != 0 || ctx.asked.count(key) != 0 || others.count(key) != 0 ||
            open.count(it->second.faction) != 0) {
            ++it;
            continue;
        }
        if (ctx.fs.remove(join_path(ctx.cache_folder, house_cache_name(ctx.region, key)))) ++ctx.pass.unneeded_removed;
        it = ctx.kept.erase(it);
    }
}

}  // namespace lw
