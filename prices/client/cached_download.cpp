/*
 * Serves each price document from its kept copy while that is young enough, and otherwise asks the
 * server and confirms or replaces the copy. The get_ functions check their arguments, build the
 * URL and cache name, and hand over to the fetch_ functions, which all run the one template
 * cached_download. The template reads, trims and if need be rewrites the kept copy, then decides
 * whether a request may and must be sent, then acts on the status. The result is filled along the
 * way, so a failed request still returns the kept document, with a message beside it.
 */
#include "prices/client/cached_download.h"

#include "prices/cache/cache_digest.h"
#include "prices/cache/cache_file.h"
#include "prices/cache/cache_names.h"
#include "prices/cache/cache_sweep.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

// The write's own result is not looked at, so the sweep also follows a write that failed.
void after_write(const V2PriceClient& client, double now) {
    if (client.sweep_after_write) sweep_price_cache(client, now);
}

// One skeleton for the four kinds.
template <typename Document>
V2Fetched<Document> cached_download(const V2PriceClient& client, const PriceConfigRead& settings,
                                    const std::optional<std::string>& url, const std::string& name, std::int64_t cap,
                                    IPriceFetcher* fetcher, double now, double max_age, const DocumentKey& key) {
    using Kind = DocumentKind<Document>;
    // Returned from several places below, each time with what has been filled in so far. Once the
    // kept copy is in it, only a usable new answer replaces the document.
    V2Fetched<Document> result;

    // The kept copy, brought to its canonical form and its 30-day rule; one the reader or the
    // rule no longer takes is removed and counts as none. Its body is parsed where it lies in the
    // text read, and copied out only when the entry must be written back.
    std::optional<KeptFile> file = read_kept_file(client, name);
    // Stays empty when there is no usable copy. The steps below read that as stale, and as having
    // no tag to send.
    std::optional<CacheEntry> entry;
    if (file) {
        std::optional<Document> kept = Kind::read(file->body(), key, nullptr);
        // Counted before the trim, because the trim changes the document in place. The comparison
        // with the count afterwards shows whether values were dropped even when the newest and
        // oldest times stayed the same.
        const std::size_t values_read = kept ? Kind::kept_values(*kept) : 0;
        if (kept && Kind::trim(*kept, now)) {
            const DocumentTimes times = document_times(*kept);
            // The body is left empty here, since the file's text still holds it. Newest and oldest
            // come from the trimmed document, not from the file's head, so a head that disagrees
            // with its body leads to a rewrite.
            entry = CacheEntry{file->head.etag, {}, file->head.fetched, times.newest, times.oldest};
            const bool same_times = times.newest == file->head.newest && times.oldest == file->head.oldest;
            // A file its digest shows to be a canonical text this program wrote reads back into a
            // document that prints as the same bytes; only a trim could make them differ.
            const bool known_canonical = same_times && Kind::kept_values(*kept) == values_read &&
                                         cache_digest_matches(client, name, file->text.view());
            if (!known_canonical) {
                // Printing the whole document is the costly way to find out whether the file is
                // canonical, so it is done only when the cheaper checks above do not settle it. An
                // identical print with the same times causes no write.
                std::string body = Kind::body(*kept);
                if (!same_times || body != file->body()) {
                    entry->body = std::move(body);
                    // The old text is let go before its name is written again; the new body has
                    // already been moved into the entry. From here on, an entry without a file
                    // means that entry->body is filled, which the 304 branch relies on.
                    file.reset();
                    write_canonical_entry(client, name, *entry);
                    after_write(client, now);
                }
            }
            // A document that was just trimmed or rewritten is still the kept copy, and its time
            // is the old fetch time: a rewrite does not make it younger.
            result.doc = std::move(kept);
            result.from_cache = true;
            result.time = entry->fetched;
        } else {
            file.reset();
            remove_cache_file(client, name);
        }
    }

    // The message is set even when a kept copy is returned with it. Settings that could not be
    // read take precedence over a switched-off download.
    if (!settings.ok) {
        result.message = settings.message;
    } else if (!settings.enabled) {
        result.message = download_switched_off;
    }
    if (fetcher == nullptr || !settings.ok || !settings.enabled || !url || !price_cache_usable(client)) return result;
    // With a largest age of 3600, a copy fetched 3599 seconds ago is used and one fetched 3600
    // seconds ago is asked about again. A stamp 30 seconds ahead of now still counts as fresh, one
    // 61 seconds ahead does not; without that last test a far future stamp would keep the copy
    // fresh until the clock caught up.
    const bool stale = !entry || now - entry->fetched >= max_age || entry->fetched > now + cache_future_slack;
    if (!stale) return result;

    // An empty tag sends no condition.
    const TaggedHttpResult answer = fetcher->get_if_changed(*url, cap, entry ? entry->etag : std::string());
    result.asked = true;
    result.status = answer.status;

    // A 304 means something only as the reply to a tag that was sent. Without an entry or a tag it
    // falls through to the message with the status number at the end.
    if (answer.status == 304 && entry && !entry->etag.empty()) {
        result.not_modified = true;
        result.time = now;
        // Only the fetch time moves. The newest and oldest times describe the unchanged body and
        // stay.
        entry->fetched = now;
        // The writer needs a whole entry. If the copy was rewritten above, `file` is empty and the
        // body is already in the entry.
        if (file) entry->body = std::string(file->body());
        write_canonical_entry(client, name, *entry);
        after_write(client, now);
        return result;
    }
    if (answer.status == 200) {
        // The fetcher was given the same cap, but the size is checked again here before the body
        // is parsed. The kept copy, if there is one, stays in the result.
        if (answer.body.size() > static_cast<std::size_t>(cap)) {
            result.message = answer_too_big;
            return result;
        }
        std::string why;
        std::optional<Document> fresh = Kind::read(answer.body, key, &why);
        // `why` is filled by the document's reader and becomes part of the sentence. Neither the
        // cache file nor the document already in the result is touched.
        if (!fresh) {
            result.message = "The price server's answer was not usable (" + why + ").";
            return result;
        }
        if (!Kind::trim(*fresh, now)) {
            result.message = answer_too_old;
            return result;
        }
        CacheEntry kept;
        // A tag that could not go back to the server in a header is not kept: the next request
        // is then unconditional.
        if (is_etag_text(answer.etag)) kept.etag = answer.etag;
        // The body is printed from the parsed and trimmed document, not copied from the server's
        // bytes, so the next read finds a text that needs no rewrite until a trim changes it.
        kept.body = Kind::body(*fresh);
        kept.fetched = now;
        const DocumentTimes times = document_times(*fresh);
        kept.newest = times.newest;
        kept.oldest = times.oldest;
        // A failed write costs only the copy: the new document is still returned, with a message
        // saying so.
        const bool written = write_canonical_entry(client, name, kept);
        after_write(client, now);
        if (!written) result.message = answer_not_kept;
        result.doc = std::move(fresh);
        result.from_cache = false;
        result.time = now;
        return result;
    }
    // Status 0 stands for no answer at all. Any other status not handled above is quoted, for
    // example "The price server answered 503."
    if (answer.status == 0) {
        result.message = server_no_answer;
    } else {
        result.message = "The price server answered " + std::to_string(answer.status) + ".";
    }
    return result;
}

// The base address and the document's path after it; none when the settings' address is refused.
std::optional<std::string> v2_url(const PriceConfigRead& settings, std::string_view region, std::string_view path) {
    std::optional<std::string> base = price_base_url(settings.endpoint, region, 2);
    if (base) *base += path;
    return base;
}

// The result holds no document and counts as not asked, with status 0. The callers return it
// before a cache name is built, so no cache file is read or written.
template <typename Document>
V2Fetched<Document> refused_arguments(std::string_view sentence) {
    V2Fetched<Document> result;
    result.message = sentence;
    return result;
}

}  // namespace

// The catalog belongs to no house or item, so its reader gets an empty key.
V2Fetched<V2Catalog> fetch_catalog(const V2PriceClient& client, const PriceConfigRead& settings,
                                   const std::optional<std::string>& url, const std::string& name, std::int64_t cap,
                                   IPriceFetcher* fetcher, double now, double max_age) {
    return cached_download<V2Catalog>(client, settings, url, name, cap, fetcher, now, max_age, {});
}

V2Fetched<V2HouseList> fetch_houses(const V2PriceClient& client, const PriceConfigRead& settings,
                                    const std::optional<std::string>& url, const std::string& name, std::int64_t cap,
                                    IPriceFetcher* fetcher, double now, double max_age) {
    return cached_download<V2HouseList>(client, settings, url, name, cap, fetcher, now, max_age, {});
}

// The key carries the house to the reader along with the text, with item 0 because a summary is
// not about a single item.
V2Fetched<V2HouseSummary> fetch_house_summary(const V2PriceClient& client, const PriceConfigRead& settings,
                                              const std::optional<std::string>& url, const std::string& name,
                                              std::int64_t cap, IPriceFetcher* fetcher, double now, double max_age,
                                              std::string_view house) {
    return cached_download<V2HouseSummary>(client, settings, url, name, cap, fetcher, now, max_age, {house, 0});
}

V2Fetched<V2ItemHistory> fetch_item_history(const V2PriceClient& client, const PriceConfigRead& settings,
                                            const std::optional<std::string>& url, const std::string& name,
                                            std::int64_t cap, IPriceFetcher* fetcher, double now, double max_age,
                                            std::string_view house, std::int64_t item) {
    return cached_download<V2ItemHistory>(client, settings, url, name, cap, fetcher, now, max_age, {house, item});
}

// The region is checked before it goes into the URL and the cache file name, so text that is not a
// known region reaches neither. The other get_ functions keep the same order.
V2Fetched<V2Catalog> get_catalog(const V2PriceClient& client, const PriceConfigRead& settings, std::string_view region,
                                 IPriceFetcher* fetcher, double now, double max_age) {
    if (!is_known_region(region)) return refused_arguments<V2Catalog>("not a region Corvane Hub knows");
    return fetch_catalog(client, settings, v2_url(settings, region, "/catalog"), catalog_cache_name(region),
                         catalog_answer_cap, fetcher, now, max_age);
}

V2Fetched<V2HouseList> get_houses(const V2PriceClient& client, const PriceConfigRead& settings, std::string_view region,
                                  IPriceFetcher* fetcher, double now, double max_age) {
    if (!is_known_region(region)) return refused_arguments<V2HouseList>("not a region Corvane Hub knows");
    return fetch_houses(client, settings, v2_url(settings, region, "/houses"), houses_cache_name(region),
                        houses_answer_cap, fetcher, now, max_age);
}

V2Fetched<V2HouseSummary> get_house_summary(const V2PriceClient& client, const PriceConfigRead& settings,
                                            std::string_view region, std::string_view house, IPriceFetcher* fetcher,
                                            double now, double max_age) {
    if (!is_known_region(region) || !is_ruleset_key(house)) {
        return refused_arguments<V2HouseSummary>("not a region or an auction house Corvane Hub knows");
    }
    const std::string path = "/house/" + std::string(house) + "/summary";
    return fetch_house_summary(client, settings, v2_url(settings, region, path), summary_cache_name(region, house),
                               summary_answer_cap, fetcher, now, max_age, house);
}

// All three arguments end up in the path or the file name and are checked first. Item 2589 gives a
// path ending in "/history/2589".
V2Fetched<V2ItemHistory> get_item_history(const V2PriceClient& client, const PriceConfigRead& settings,
                                          std::string_view region, std::string_view house, std::int64_t item,
                                          IPriceFetcher* fetcher, double now, double max_age) {
    if (!is_known_region(region) || !is_ruleset_key(house) || !is_item_id(item)) {
        return refused_arguments<V2ItemHistory>("not a region, an auction house or an item Corvane Hub knows");
    }
    const std::string path = "/house/" + std::string(house) + "/history/" + std::to_string(item);
    return fetch_item_history(client, settings, v2_url(settings, region, path), history_cache_name(region, house, item),
                              history_answer_cap, fetcher, now, max_age, house, item);
}

}  // namespace lw
