#pragma once

// The addresses of the price server's documents. Each builder gives none rather than an address
// that the address rule would refuse, so a bad setting means no request at all.

#include <optional>
#include <string>
#include <string_view>

namespace lw {

// The endpoint's origin (up to the first '/', '?' or '#' after "://") + "/v" + version +
// "/prices/" + region; none unless the version is 1 to 9, the endpoint is an own-server address
// and the region is known.
std::optional<std::string> price_base_url(std::string_view endpoint, std::string_view region, int version);

// Version 1: the list of auction houses, and one house's price table.
std::optional<std::string> house_list_url(std::string_view endpoint, std::string_view region);
std::optional<std::string> house_table_url(std::string_view endpoint, std::string_view region,
                                           std::string_view house_key);
// Version 2: the list of item icons of the auction pages.
std::optional<std::string> icon_list_url(std::string_view endpoint, std::string_view region);

}  // namespace lw
