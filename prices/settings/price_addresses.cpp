/*
 * Builds the price server's addresses by joining checked parts to the endpoint's origin.
 * price_base_url checks version, endpoint and region; the other builders add their document's path
 * to its result and hand on an empty one unchanged.
 */
#include "prices/settings/price_addresses.h"

#include "core/net/address_rule.h"
#include "prices/settings/price_checks.h"

namespace lw {

std::optional<std::string> price_base_url(std::string_view endpoint, std::string_view region, int version) {
    if (version < 1 || version > 9 || !is_own_server_url(endpoint) || !is_known_region(region)) return std::nullopt;
    const std::size_t scheme_end = endpoint.find("://");
    const std::size_t origin_end =
        scheme_end == std::string_view::npos ? std::string_view::npos : endpoint.find_first_of("/?#", scheme_end + 3);
    std::string url(endpoint.substr(0, origin_end));
    url += "/v";
    url += static_cast<char>('0' + version);
    url += "/prices/";
    url += region;
    return url;
}

std::optional<std::string> house_list_url(std::string_view endpoint, std::string_view region) {
    std::optional<std::string> base = price_base_url(endpoint, region, 1);
    if (base) *base += "/houses";
    return base;
}

std::optional<std::string> house_table_url(std::string_view endpoint, std::string_view region,
                                           std::string_view house_key) {
    // The key goes into the path unescaped; this check leaves only digits, '-' and lower-case
    // letters, so it cannot add a path part or a query.
    if (!is_ruleset_key(house_key)) return std::nullopt;
    std::optional<std::string> base = price_base_url(endpoint, region, 1);
    if (base) {
        *base += "/house/";
        *base += house_key;
    }
    return base;
}

std::optional<std::string> icon_list_url(std::string_view endpoint, std::string_view region) {
    std::optional<std::string> base = price_base_url(endpoint, region, 2);
    if (base) *base += "/icons";
    return base;
}

}  // namespace lw
