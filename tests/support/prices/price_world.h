#pragma once

// A small world for the price pass: a WoW Forever game folder with account files (characters on
// realms of both factions, the suite's in-game auction scans), a data folder with the Hub store,
// a clock, and the price server's documents in both versions, served by a fake fetcher in memory.
// Documents are built field by field, so each test states exactly what the server says.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "prices/documents/house_table.h"
#include "prices/documents/item_history.h"
#include "prices/keeper/price_keeper.h"
#include "prices/scans/auction_scans.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_config.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

// A fixed "now" in Unix seconds, and the spans the rules speak of.
inline constexpr double world_now = 1'700'000'000;
inline constexpr double an_hour = 3'600;
inline constexpr double a_day = 86'400;
inline constexpr double month = 2'592'000;

// One house as the version 1 list and tables describe it.
struct V1House {
    V1House(std::string id_in, std::string faction_in, double updated_in = world_now - an_hour,
            std::vector<std::string> realms_in = {}, std::vector<int> rulesets_in = {})
        : id(std::move(id_in)),
          faction(std::move(faction_in)),
          updated(updated_in),
          realms(std::move(realms_in)),
          rulesets(std::move(rulesets_in)) {}

    std::string id;
    std::string faction;
    double updated;
    std::vector<std::string> realms;
    std::vector<int> rulesets;
};

inline std::string json_text(const std::string& s) { return "\"" + s + "\""; }

inline std::string json_whole(double x) { return std::to_string(static_cast<long long>(x)); }

inline std::string json_strings(const std::vector<std::string>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i > 0 ? "," : "") + json_text(list[i]);
    return out + "]";
}

inline std::string json_ints(const std::vector<int>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i > 0 ? "," : "") + std::to_string(list[i]);
    return out + "]";
}

inline std::string v1_house_members(const V1House& h) {
    std::string out = "\"id\":" + json_text(h.id) + ",\"faction\":" + json_text(h.faction) +
                      ",\"updated\":" + json_whole(h.updated) + ",\"realms\":" + json_strings(h.realms);
    if (!h.rulesets.empty()) out += ",\"rulesets\":" + json_ints(h.rulesets);
    return out;
}

inline std::string v1_list(const std::vector<V1House>& houses) {
    std::string out = "{\"format\":1,\"houses\":[";
    for (std::size_t i = 0; i < houses.size(); ++i)
        out += (i > 0 ? ",{" : "{") + v1_house_members(houses[i]) + "}";
    return out + "]}";
}

// Rows [item, price, second price, quantity], item ids rising.
inline std::string v1_table(const V1House& h, const std::vector<HouseItem>& items) {
    std::string out = "{\"format\":1," + v1_house_members(h) + ",\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HouseItem& r = items[i];
        out += (i > 0 ? ",[" : "[") + std::to_string(r.item_id) + "," + std::to_string(r.price) + "," +
               std::to_string(r.second_price) + "," + std::to_string(r.quantity) + "]";
    }
    return out + "]}";
}

// A few rows of a table, so the price file has something to show.
inline std::vector<HouseItem> some_items(std::int64_t base_price = 100) {
    return {{2589, base_price, base_price + 5, 40}, {2592, base_price * 3, base_price * 3, 12}};
}

// One house of the version 2 list.
struct V2HouseSpec {
    V2HouseSpec(std::string id_in, std::string faction_in, double updated_in = world_now - an_hour,
                std::vector<std::string> realms_in = {}, long long listings_in = 500)
        : id(std::move(id_in)),
          faction(std::move(faction_in)),
          updated(updated_in),
          realms(std::move(realms_in)),
          listings(listings_in) {}

    std::string id;
    std::string faction;
    double updated;
    std::vector<std::string> realms;
    long long listings;
    long long items = 300;
    long long house_id = 0;
    std::vector<int> rulesets;
};

inline std::string v2_houses(const std::vector<V2HouseSpec>& houses, double updated = world_now - an_hour) {
    std::string out = "{\"format\":2,\"region\":\"eu\",\"updated\":" + json_whole(updated) + ",\"houses\":[";
    for (std::size_t i = 0; i < houses.size(); ++i) {
        const V2HouseSpec& h = houses[i];
        out += (i > 0 ? ",{" : "{");
        out += "\"id\":" + json_text(h.id) + ",\"houseId\":" + std::to_string(h.house_id) +
               ",\"name\":\"\",\"faction\":" + json_text(h.faction) + ",\"rulesets\":" + json_ints(h.rulesets) +
               ",\"realms\":" + json_strings(h.realms) + ",\"updated\":" + json_whole(h.updated) +
               ",\"summaryUpdated\":" + json_whole(h.updated) + ",\"itemCount\":" + std::to_string(h.items) +
               ",\"listingCount\":" + std::to_string(h.listings) + ",\"commodityCount\":0}";
    }
    return out + "]}";
}

// An item history with the given hourly rows [time, lowest, market, listed, auctions, turnover].
inline std::string v2_history(const std::string& house, std::int64_t item, double updated,
                              const std::vector<V2HourRow>& hourly) {
    std::string out = "{\"format\":2,\"region\":\"eu\",\"id\":" + json_text(house) +
                      ",\"itemId\":" + std::to_string(item) + ",\"updated\":" + json_whole(updated) + ",\"hourly\":[";
    for (std::size_t i = 0; i < hourly.size(); ++i) {
        const V2HourRow& r = hourly[i];
        out += (i > 0 ? ",[" : "[") + json_whole(r.time) + "," + std::to_string(r.lowest) + "," +
               std::to_string(r.market) + "," + std::to_string(r.listed) + "," + std::to_string(r.auctions) + "," +
               std::to_string(r.turnover) + "]";
    }
    return out + "],\"daily\":[],\"depth\":[]}";
}

// A character of an account file, and one in-game scan.
struct WorldCharacter {
    std::string realm;
    std::string name;
    std::string faction;
    double seen = world_now - a_day;
};

struct WorldScan {
    std::string key;
    std::string realm;
    std::string faction;
    double t = world_now - an_hour;
    bool full = true;
    std::vector<ScanItem> items;
};

inline std::string scan_rows(const std::vector<ScanItem>& items) {
    std::string out;
    for (const ScanItem& item : items) {
        if (!out.empty()) out += ';';
        out += std::to_string(item.id) + "," + std::to_string(item.price) + "," + std::to_string(item.quantity);
    }
    return out;
}

// The account file's text: the characters under CorvaneSuiteDB.alts.realms, the scans under
// CorvaneSuiteAuctionDB.house.
inline std::string account_text(const std::vector<WorldCharacter>& characters, const std::vector<WorldScan>& scans) {
    std::string out = "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n\t\t[\"realms\"] = {\n";
    std::vector<std::string> realms;
    for (const WorldCharacter& c : characters) {
        if (std::find(realms.begin(), realms.end(), c.realm) == realms.end()) realms.push_back(c.realm);
    }
    for (const std::string& realm : realms) {
        out += "\t\t\t[\"" + realm + "\"] = {\n";
        for (const WorldCharacter& c : characters) {
            if (c.realm != realm) continue;
            out += "\t\t\t\t[\"" + c.name + "\"] = { [\"faction\"] = \"" + c.faction +
                   "\", [\"t\"] = " + json_whole(c.seen) + " },\n";
        }
        out += "\t\t\t},\n";
    }
    out += "\t\t},\n\t},\n}\nCorvaneSuiteAuctionDB = {\n\t[\"house\"] = {\n";
    for (const WorldScan& s : scans) {
        out += "\t\t[\"" + s.key + "\"] = { [\"t\"] = " + json_whole(s.t) + ", [\"v\"] = 1, [\"faction\"] = \"" +
               s.faction + "\", [\"realm\"] = \"" + s.realm + "\", [\"full\"] = " + (s.full ? "true" : "false") +
               ", [\"rows\"] = \"" + scan_rows(s.items) + "\" },\n";
    }
    return out + "\t},\n}\n";
}

// `count` scan items with ids from `first_id`, prices 1000 + 10 * i and quantities 5 + i.
inline std::vector<ScanItem> scan_items(int count, std::int64_t first_id = 1000) {
    std::vector<ScanItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({first_id + i, 1000 + 10 * i, 5 + i});
    return items;
}

// A house table that holds exactly what the scan saw.
inline std::vector<HouseItem> table_of_scan(const std::vector<ScanItem>& items, std::int64_t price_shift = 0,
                                            std::int64_t quantity_shift = 0) {
    std::vector<HouseItem> rows;
    for (const ScanItem& item : items)
        rows.push_back({item.id, item.price + price_shift, item.price + price_shift, item.quantity + quantity_shift});
    std::sort(rows.begin(), rows.end(), [](const HouseItem& a, const HouseItem& b) { return a.item_id < b.item_id; });
    return rows;
}

class PriceWorld {
public:
    PriceWorld() {
        temp.write("game/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
        temp.make_dir("game/_forever_/Interface/AddOns");
        temp.write("game/_classic_era_/WTF/Config.wtf", "SET portal \"EU\"\n");
        temp.make_dir("data");
        settings.endpoint = built_in_price_origin();
    }

    std::string flavour_folder() const { return temp.at("game/_forever_"); }
    WowFlavor forever() const { return WowFlavor{Flavor::forever, flavour_folder()}; }
    WowFlavor classic() const { return WowFlavor{Flavor::classic_era, temp.at("game/_classic_era_")}; }
    std::string data() const { return temp.at("data"); }
    std::string prices_file() const { return flavour_folder() + "/Interface/AddOns/CorvaneSuite_Plans/Prices.lua"; }
    std::string kept_file(const std::string& region, const std::string& key) const {
        return data() + "/price-houses/" + region + "-" + key + ".json";
    }

    void write_account(const std::string& account, const std::vector<WorldCharacter>& characters,
                       const std::vector<WorldScan>& scans = {}) {
        temp.write("game/_forever_/WTF/Account/" + account + "/SavedVariables/CorvaneSuite.lua",
                   account_text(characters, scans));
    }

    static std::string list_url(const std::string& region = "eu") {
        return *house_list_url(built_in_price_origin(), region);
    }
    static std::string table_url(const std::string& key, const std::string& region = "eu") {
        return *house_table_url(built_in_price_origin(), region, key);
    }
    static std::string v2_url(const std::string& rest, const std::string& region = "eu") {
        return *price_base_url(built_in_price_origin(), region, 2) + rest;
    }
    static std::string history_url(const std::string& key, std::int64_t item, const std::string& region = "eu") {
        return v2_url("/house/" + key + "/history/" + std::to_string(item), region);
    }

    // Serves the list and a table for each house (with `items`), all with status 200.
    void serve(const std::vector<V1House>& houses, const std::string& etag = "\"list-1\"",
               const std::vector<HouseItem>& items = some_items()) {
        fetcher.answer(list_url(), 200, v1_list(houses), etag);
        for (const V1House& house : houses)
            fetcher.answer(table_url(house.id), 200, v1_table(house, items));
    }

    PricePass run(const std::vector<std::string>& realms, double now = world_now, bool force = false,
                  bool with_fetcher = true) {
        const PriceKeeper keeper{&fs, &store, &clock};
        return keeper.run(forever(), realms, settings, with_fetcher ? &fetcher : nullptr, now, force);
    }

    int calls_to(const std::string& url) const {
        int n = 0;
        for (const auto& call : fetcher.calls())
            n += call.url == url ? 1 : 0;
        return n;
    }

    TempFolder temp;
    FaultyFileSystem fs;
    HubStore store{&fs, temp.at("data")};
    FixedClock clock{{"2023-11-14_22-13-20", "2023-11-14_23-13-20", "2023-11-15_00-13-20"}};
    FakePriceFetcher fetcher;
    PriceConfigRead settings;
};

}  // namespace lw::test
