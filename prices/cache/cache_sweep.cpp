/*
 * Ages out, trims and caps the files of the price cache. The sweep judges each file by the times
 * in its head, so a body is read only when its oldest data has passed 30 days; that file then goes
 * through refresh_cache_file, which picks the document type from the name and rewrites the entry.
 * Histories that survive this pass are counted, and the surplus is removed last.
 */
#include "prices/cache/cache_sweep.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/paths.h"
#include "prices/cache/cache_digest.h"
#include "prices/cache/cache_documents.h"
#include "prices/cache/cache_file.h"
#include "prices/cache/cache_names.h"

namespace lw {
namespace {

// The steps shared by all four kinds: read the body, trim it, write it again. The times are taken
// after the trim, since they must describe the rows that remain; with the old ones the next sweep
// would trim the same file again.
template <typename Document>
bool refresh_as(const V2PriceClient& client, std::string_view name, CacheEntry& entry, const DocumentKey& key,
                double now) {
    using Kind = DocumentKind<Document>;
    std::optional<Document> document = Kind::read(entry.body, key, nullptr);
    if (!document || !Kind::trim(*document, now)) return false;
    entry.body = Kind::body(*document);
    const DocumentTimes times = document_times(*document);
    entry.newest = times.newest;
    entry.oldest = times.oldest;
    return write_canonical_entry(client, name, entry);
}

// What the cap needs to know of a history that survived the age checks.
struct KeptHistory {
    double fetched = 0;
    std::string name;
};

}  // namespace

bool refresh_cache_file(const V2PriceClient& client, std::string_view name, double now) {
    const std::optional<CacheName> parsed = parse_cache_name(name);
    if (!parsed) return false;
    std::optional<CacheEntry> entry = read_cache_entry(client, name);
    if (!entry) return false;
    const DocumentKey key{parsed->house_key, parsed->item};
    switch (parsed->kind) {
        case CacheKind::catalog:
            return refresh_as<V2Catalog>(client, name, *entry, key, now);
        case CacheKind::house_list:
            return refresh_as<V2HouseList>(client, name, *entry, key, now);
        case CacheKind::house_summary:
            return refresh_as<V2HouseSummary>(client, name, *entry, key, now);
        case CacheKind::item_history:
            return refresh_as<V2ItemHistory>(client, name, *entry, key, now);
    }
    return false;
}

void sweep_price_cache(const V2PriceClient& client, double now) {
    if (!price_cache_usable(client)) return;
    const std::string folder = price_cache_folder(client);
    if (!client.fs->is_dir(folder)) return;
    const std::optional<std::vector<std::string>> names = client.fs->list(folder);
    if (!names) return;

    std::vector<KeptHistory> histories;
    for (const std::string& name : *names) {
        const std::optional<CacheName> parsed = parse_cache_name(name);
        if (!parsed) {
            // A digest is of use only beside its file; one left alone is removed.
            const std::optional<std::string_view> owner = cache_digest_owner(name);
            // The binary search needs the listed names in ascending order, so this step relies on
            // the order in which list returns them.
            if (owner && !std::binary_search(names->begin(), names->end(), *owner)) {
                client.fs->remove(join_path(folder, name));
            }
            continue;
        }
        const std::string path = join_path(folder, name);
        std::string prefix;
        const std::optional<CacheHead> head =
            client.fs->read_prefix(path, prefix, cache_head_max_index) ? parse_cache_head(prefix) : std::nullopt;
        // A head that cannot be read or parsed counts as too old. The test is strict: data exactly
        // 30 days old stays.
        if (!head || now - head->newest > seconds_in_30_days) {
            remove_cache_file(client, name);
            continue;
        }
        // The refresh runs only when the oldest data is over age, and a file that cannot be
        // trimmed is removed instead of being kept with old rows.
        if (now - head->oldest > seconds_in_30_days && !refresh_cache_file(client, name, now)) {
            remove_cache_file(client, name);
            continue;
        }
        if (parsed->kind == CacheKind::item_history) histories.push_back({head->fetched, name});
    }

    if (histories.size() <= cache_max_histories) return;
    // Oldest fetch first; the name settles equal times, so the choice does not depend on the
    // listing order.
    std::sort(histories.begin(), histories.end(), [](const KeptHistory& a, const KeptHistory& b) {
        if (a.fetched != b.fetched) return a.fetched < b.fetched;
        return a.name < b.name;
    });
    // Each removal is tried once; a failed one is not made up for by removing another file.
    const std::size_t surplus = histories.size() - cache_max_histories;
    // With 2,003 histories the surplus is 3, and the first three of the sorted list go.
    for (std::size_t i = 0; i < surplus; ++i)
        remove_cache_file(client, histories[i].name);
}

}  // namespace lw
