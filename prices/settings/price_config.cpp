/*
 * Reads the user's price settings into one checked result and writes back the chosen house and
 * ruleset. Reading starts from defaults, lays the stored values over them, then runs the checks in
 * a fixed order, so that only the first failure sets the message. Writing checks its arguments
 * first, then loads, changes and saves the table while holding the store's guard. Both sides use
 * the same house key check and ruleset limit, so a choice accepted for saving is also accepted
 * when read.
 */
#include "prices/settings/price_config.h"

#include <cmath>

#include "core/net/address_rule.h"
#include "core/net/server_hosts.h"
#include "core/store/store_edit_guard.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::string_view unreadable_sentence =
    "Corvane Hub's price settings could not be read, so no prices are downloaded.";
constexpr std::string_view address_sentence =
    "The price address in Corvane Hub's price settings is not allowed, so no prices are downloaded.";
constexpr std::string_view region_sentence =
    "The region in Corvane Hub's price settings is not one of us, eu, kr or tw, so no prices are downloaded.";
constexpr std::string_view house_sentence =
    "The auction house in Corvane Hub's price settings is not one Corvane Hub knows, so no prices are downloaded.";
constexpr std::string_view ruleset_sentence =
    "The ruleset in Corvane Hub's price settings is not a ruleset number, so no prices are downloaded.";

constexpr int ruleset_max = 999'999;

// "commodities" passes as a house key elsewhere but cannot be the chosen house.
bool is_usable_house_key(std::string_view key) { return key != "commodities" && is_ruleset_key(key); }

// A finite whole number from 1 to 999,999.
bool is_ruleset_number(double number) {
    // 12.5 fails because its floor is 12. The range also keeps the later cast to a 32-bit integer
    // within bounds.
    return std::isfinite(number) && number == std::floor(number) && number >= 1 && number <= ruleset_max;
}

}  // namespace

std::string built_in_price_origin() { return "https://" + std::string(price_server_host()); }

PriceConfigRead read_price_settings(const HubStore& store) {
    PriceConfigRead read;
    // Set before the load, so a missing store returns working defaults.
    read.endpoint = built_in_price_origin();
    const StoreRead loaded = store.load(price_config_store);
    if (loaded.code == store_missing) return read;
    if (loaded.code != store_read_ok) {
        read.ok = false;
        // The user's own switch is unknown here, so it counts as off.
        read.enabled = false;
        read.message = unreadable_sentence;
        return read;
    }

    bool ruleset_refused = false;
    if (const Table* table = loaded.table.as_table()) {
        // A value of the wrong type is passed over and the default stays: the text "no" under
        // "enabled" leaves downloads on.
        if (const Value* enabled = table_get(*table, "enabled"); enabled != nullptr && enabled->is_bool())
            read.enabled = enabled->as_bool();
        if (const Value* endpoint = table_get(*table, "endpoint"); endpoint != nullptr && endpoint->is_string())
            read.endpoint = endpoint->to_string();
        if (const Value* region = table_get(*table, "region"); region != nullptr && region->is_string())
            read.region = region->to_string();
        if (const Value* house = table_get(*table, "house_id"); house != nullptr && house->is_string())
            read.house_id = house->to_string();
        // Unlike the other keys, a ruleset of another kind is refused, not passed over: it would
        // silently widen the prices to every ruleset.
        if (const Value* ruleset = table_get(*table, "ruleset"); ruleset != nullptr && !ruleset->is_nil()) {
            // A stored 0 is refused too; having no ruleset is shown by leaving the entry out.
            if (ruleset->is_number() && is_ruleset_number(ruleset->as_number())) {
                read.ruleset = static_cast<std::int32_t>(ruleset->as_number());
            } else {
                // Only noted for now, because a refused house takes precedence over it.
                ruleset_refused = true;
            }
        }
    }

    if (!read.house_id.empty() && !is_usable_house_key(read.house_id)) {
        read.ok = false;
        // The refused key is cleared so that no caller can use it by mistake; a refused endpoint
        // or region stays in the result, so callers must look at `ok`.
        read.house_id.clear();
        read.message = house_sentence;
    } else if (ruleset_refused) {
        read.ok = false;
        read.message = ruleset_sentence;
    }
    // Skipped after an earlier refusal, which would otherwise lose its message.
    if (read.ok) {
        if (!is_own_server_url(read.endpoint)) {
            read.ok = false;
            read.message = address_sentence;
        } else if (!read.region.empty() && !is_known_region(read.region)) {
            read.ok = false;
            read.message = region_sentence;
        }
    }
    return read;
}

StoreOutcome set_price_config_house(const HubStore& store, std::string_view house_key, int ruleset) {
    if (!house_key.empty() && !is_usable_house_key(house_key)) return {2, "not an auction house Corvane Hub knows"};
    if (ruleset != 0 && (ruleset < 1 || ruleset > ruleset_max)) return {2, "not a ruleset number"};
    // The price pass rewrites this store too (carry_over_config_house); one change at a time.
    const StoreEditGuard guard(store, price_config_store);
    // Loaded under the guard, so the entries copied below include whatever the previous holder
    // saved.
    const StoreRead loaded = store.load(price_config_store);
    // Returning here keeps a refused store from being overwritten with only the two new entries.
    if (loaded.code >= store_refused) return {loaded.code, loaded.message};

    Entries entries;
    if (const Table* table = loaded.table.as_table()) {
        for (const Entry& entry : table->entries) {
            const std::string_view key = entry.first.as_string();
            // Both old entries are dropped even when no new value follows, which is how an empty
            // key or a 0 clears the choice.
            if (entry.first.is_string() && (key == "house_id" || key == "ruleset")) continue;
            entries.push_back(entry);
        }
    }
    // New values go to the end: region, house_id, enabled becomes region, enabled, house_id.
    if (!house_key.empty()) entries.emplace_back(Value("house_id"), Value(house_key));
    if (ruleset != 0) entries.emplace_back(Value("ruleset"), Value(ruleset));
    return store.save(price_config_store, value_from_table(std::move(entries)), loaded.code == store_missing);
}

}  // namespace lw
