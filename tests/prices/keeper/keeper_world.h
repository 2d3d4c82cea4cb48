#pragma once

// The price world with the characters the keeper's tests share: on Brightmoor one of each faction,
// on Salt Marsh a Horde character; and the houses the price server lists for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "core/store/hub_store.h"
#include "tests/support/prices/price_world.h"

namespace lw::test {

inline const std::vector<std::string> our_realms = {"Brightmoor", "Salt Marsh", "Salt-Marsh", "Brightmoor"};

inline V1House bright_horde() { return {"11-horde", "Horde", world_now - an_hour, {"Brightmoor", "Salt Marsh"}}; }
inline V1House bright_alliance() { return {"12-alliance", "Alliance", world_now - an_hour, {"Brightmoor"}}; }
inline V1House elsewhere() { return {"13-horde", "Horde", world_now - an_hour, {"Elsewhere"}}; }
inline V1House commodities() { return {"commodities", "All", world_now - an_hour, {}}; }

class KeeperWorld : public PriceWorld {
public:
    KeeperWorld() {
        write_account(
            "ACC1",
            {{"Brightmoor", "Aldra", "Horde"}, {"Brightmoor", "Brom", "Alliance"}, {"Salt Marsh", "Cira", "Horde"}});
    }
    std::vector<V1House> usual_houses() const {
        return {bright_horde(), bright_alliance(), elsewhere(), commodities()};
    }

    // The stored notes of the game folder, or nil.
    Value folder_notes() {
        const StoreRead read = store.load(price_state_store);
        const Value* folders = table_field_table(read.table, "folders");
        if (folders == nullptr) return Value();
        const Value* entry = table_get(*folders->as_table(), flavour_folder());
        return entry != nullptr ? *entry : Value();
    }
    double last_try() {
        const Value entry = folder_notes();
        const Value* last = entry.is_table() ? table_get(*entry.as_table(), "lastTry") : nullptr;
        return last != nullptr ? last->as_number() : 0;
    }
    std::string stored_tag() {
        const Value entry = folder_notes();
        const Value* tags = entry.is_table() ? table_field_table(entry, "etags") : nullptr;
        return tags != nullptr ? string_field(*tags, list_url()) : std::string();
    }
    void write_state(const std::string& folder_entry) {
        temp.write("data/price-state.lua", "CorvaneHubData = { format = 1, folders = { [\"" + flavour_folder() +
                                               "\"] = " + folder_entry + " } }\n");
    }
    std::string prices_text() const { return TempFolder::read(prices_file()); }
    // Table file names kept in the data folder.
    std::vector<std::string> kept_names() const { return TempFolder::names_in_or_none(data() + "/price-houses"); }
    // A kept table on disk, as an earlier pass left it.
    void keep(const std::string& region, const V1House& house, const std::vector<HouseItem>& items = some_items()) {
        temp.write("data/price-houses/" + region + "-" + house.id + ".json", v1_table(house, items));
    }
    int table_gets() const {
        int n = 0;
        for (const auto& call : fetcher.calls())
            n += call.url.find("/v1/prices/eu/house/") != std::string::npos;
        return n;
    }
};

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

}  // namespace lw::test
