#pragma once

// The price settings, kept in the Hub store "price-config" (one table, every key optional):
// "enabled" (boolean), "endpoint" (the price server's origin), "region", "house_id" (a house key)
// and "ruleset" (a number). The program writes only "house_id" and "ruleset" here; the auction
// desk writes "region". A setting that fails its check stops every download, with one sentence
// that says why, rather than falling back to a value the user did not choose.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/store/hub_store.h"

namespace lw {

inline constexpr std::string_view price_config_store = "price-config";

struct PriceConfigRead {
    // The settings are usable: read (or absent) and every value present accepted.
    bool ok = true;
    // The price server's origin.
    std::string endpoint;
    bool enabled = true;
    // The chosen region, or empty (the game's own region then, else "us").
    std::string region;
    // The chosen house key, or empty.
    std::string house_id;
    // The chosen ruleset number, 0 for none.
    std::int32_t ruleset = 0;
    // Why the settings are not usable; empty when `ok`.
    std::string message;
};

// "https://" and the price server's host: the origin used when the store names none.
std::string built_in_price_origin();

// Never fails: a store that cannot be read gives `ok` and `enabled` false; a refused value gives
// `ok` false with one sentence, in this order of precedence: unreadable store, house, ruleset,
// address, region.
PriceConfigRead read_price_settings(const HubStore& store);

// Stores the house key (none when empty) and the ruleset (none when 0), keeping every other entry
// of the store in its order. Refused with code 2, before anything is read, for a key that is no
// house key or is "commodities" and for a ruleset outside 1 to 999,999.
StoreOutcome set_price_config_house(const HubStore& store, std::string_view house_key, int ruleset);

}  // namespace lw
