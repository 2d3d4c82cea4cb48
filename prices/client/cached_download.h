#pragma once

// The price server's four version 2 documents per region, each fetched through its kept copy in
// the price-v2 cache: a copy younger than the caller's largest age is used without asking, an
// older one is confirmed with a conditional request, and a new answer is checked, trimmed to the
// last 30 days, kept in canonical form and handed back. A refused answer is refused whole and the
// kept copy stays as it was. The client never decides when prices are due: the caller gives the
// time, the largest age it accepts, and a fetcher, or none when only the cache may be used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "prices/cache/cache_documents.h"
#include "prices/client/price_client.h"
#include "prices/net/price_fetcher.h"
#include "prices/settings/price_config.h"

namespace lw {

// The result of every entry point.
template <typename Document>
struct V2Fetched {
    // The document held after the call, from the cache or from this call's answer.
    std::optional<Document> doc;
    bool asked = false;         // a request was sent
    bool not_modified = false;  // the server answered 304 and the kept copy was confirmed
    bool from_cache = false;    // `doc` is the kept copy
    int status = 0;             // the status of this call's request; 0 when none was sent or none came
    double time = 0;            // when the held copy was fetched or last confirmed; 0 when nothing is held
    std::string message;        // empty, or one whole sentence for the user
};

// The byte caps of the answers (the fetcher is given the same).
inline constexpr std::int64_t catalog_answer_cap = 33'554'432;
inline constexpr std::int64_t houses_answer_cap = 1'048'576;
inline constexpr std::int64_t summary_answer_cap = 50'331'648;
inline constexpr std::int64_t history_answer_cap = 1'048'576;

// A kept copy stamped further ahead than this is taken as stale (a clock that was set back).
inline constexpr double cache_future_slack = 60;

inline constexpr std::string_view download_switched_off =
    "Downloading prices is switched off in Corvane Hub's price settings.";
inline constexpr std::string_view answer_too_big = "The price server's answer was too big.";
inline constexpr std::string_view answer_too_old =
    "The price server's answer was older than 30 days, so it was not kept.";
inline constexpr std::string_view answer_not_kept =
    "Corvane Hub could not keep a copy of the answer; it is used this time only.";
inline constexpr std::string_view server_no_answer = "The price server did not answer.";

// `max_age` 0 asks whenever a fetcher is given; a caller that wants the kept copy only passes no
// fetcher. The region must be "us", "eu", "kr" or "tw", the house a house key, the item 1 to
// 10,000,000; otherwise nothing is read, written or sent.
V2Fetched<V2Catalog> get_catalog(const V2PriceClient& client, const PriceConfigRead& settings, std::string_view region,
                                 IPriceFetcher* fetcher, double now, double max_age);
V2Fetched<V2HouseList> get_houses(const V2PriceClient& client, const PriceConfigRead& settings, std::string_view region,
                                  IPriceFetcher* fetcher, double now, double max_age);
V2Fetched<V2HouseSummary> get_house_summary(const V2PriceClient& client, const PriceConfigRead& settings,
                                            std::string_view region, std::string_view house, IPriceFetcher* fetcher,
                                            double now, double max_age);
V2Fetched<V2ItemHistory> get_item_history(const V2PriceClient& client, const PriceConfigRead& settings,
                                          std::string_view region, std::string_view house, std::int64_t item,
                                          IPriceFetcher* fetcher, double now, double max_age);

// The cached downloads behind the entry points, for a URL (none when the settings' address was
// refused) and a cache file name already built.
V2Fetched<V2Catalog> fetch_catalog(const V2PriceClient& client, const PriceConfigRead& settings,
                                   const std::optional<std::string>& url, const std::string& name, std::int64_t cap,
                                   IPriceFetcher* fetcher, double now, double max_age);
V2Fetched<V2HouseList> fetch_houses(const V2PriceClient& client, const PriceConfigRead& settings,
                                    const std::optional<std::string>& url, const std::string& name, std::int64_t cap,
                                    IPriceFetcher* fetcher, double now, double max_age);
V2Fetched<V2HouseSummary> fetch_house_summary(const V2PriceClient& client, const PriceConfigRead& settings,
                                              const std::optional<std::string>& url, const std::string& name,
                                              std::int64_t cap, IPriceFetcher* fetcher, double now, double max_age,
                                              std::string_view house);
V2Fetched<V2ItemHistory> fetch_item_history(const V2PriceClient& client, const PriceConfigRead& settings,
                                            const std::optional<std::string>& url, const std::string& name,
                                            std::int64_t cap, IPriceFetcher* fetcher, double now, double max_age,
                                            std::string_view house, std::int64_t item);

}  // namespace lw
