/*
 * Turns short spec records into the JSON and Lua text that the auction desk reads, and ties them
 * to a desk working on a temporary folder. The document builders make server answers, which a test
 * registers with world.fetcher under an address from the url helpers; write_account and
 * write_store put the local files in place. With that done, the test calls sync() or the desk
 * directly, and the desk reads through the shared fs and fetcher members. Times count from the
 * fixed now, so expected ages can be compared exactly.
 */
#pragma once

// A small world for the auction desk: a WoW Forever game folder whose account files hold
// characters and the suite's aggregated in-game scans, a data folder, and the price server's
// version 2 documents served by a fake fetcher in memory. Documents are built from plain records,
// so each test states exactly what the server says.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "auction/desk/auction_desk.h"
#include "hub/hub.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_config.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/temp_folder.h"

namespace hub::test {

// Seconds since the Unix epoch, as are the other times here. They are doubles because the desk
// takes its times that way.
inline constexpr double now = 1'700'000'000;
inline constexpr double hour = 3'600;
inline constexpr double day = 86'400;

// std::to_string on a double would write six decimals, such as 1700000000.000000. The cast drops
// the fraction first.
inline std::string whole(double x) { return std::to_string(static_cast<long long>(x)); }
// Serves both JSON and Lua and escapes nothing, so the text must hold no quote, backslash or line
// break.
inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Tests fill this by position, as in {"1-horde", "Horde", 900, now + 60}, so new fields belong at
// the end; inserting one would shift the values of existing tests.
struct HouseSpec {
    std::string id;
    std::string faction;
    long long listings = 500;
    // The time the list announces for the house's summary, apart from the house's own updated
    // time. A test that wants a summary to look newer raises this one.
    double summary_updated = now - hour;
    std::vector<std::string> realms = {};
    long long house_id = 0;
    double updated = now - hour;
};

inline std::string houses_doc(const std::vector<HouseSpec>& houses, double updated = now - hour,
                              double next_refresh = 0, const std::string& region = "eu") {
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"updated\":" + whole(updated);
    // Zero means that no refresh is announced, and the key is then left out instead of written as
    // 0.
    if (next_refresh > 0) out += ",\"nextRefresh\":" + whole(next_refresh);
    out += ",\"houses\":[";
    for (std::size_t i = 0; i < houses.size(); ++i) {
        const HouseSpec& h = houses[i];
        std::string realms = "[";
        for (std::size_t r = 0; r < h.realms.size(); ++r)
            realms += (r > 0 ? "," : "") + quoted(h.realms[r]);
        realms += "]";
        out += (i > 0 ? ",{" : "{");
        out += "\"id\":" + quoted(h.id) + ",\"houseId\":" + std::to_string(h.house_id) +
               ",\"name\":\"\",\"faction\":" + quoted(h.faction) + ",\"rulesets\":[],\"realms\":" + realms +
               ",\"updated\":" + whole(h.updated) + ",\"summaryUpdated\":" + whole(h.summary_updated) +
               ",\"itemCount\":10,\"listingCount\":" + std::to_string(h.listings) + ",\"commodityCount\":0}";
    }
    return out + "]}";
}

// Sixteen numbers: id, lowest, market, p25, p75, listed, auctions, change 24h, 7d, 30d, avg 14d,
// avg 30d, low 30d, high 30d, volatility, turnover.
using SummaryRow = std::vector<long long>;

// Derives the price columns from lowest, so a test names just the numbers it checks. For example,
// summary_row(2840, 30, 20, -200) gives lowest 30, market 40, quartiles 20 and 50, 50 listed in 20
// auctions, a 24-hour change of -200, averages 35 and 38, and a 30-day range of 10 to 60. A lowest
// under 20 makes the 30-day low negative.
inline SummaryRow summary_row(long long id, long long lowest = 100, long long auctions = 5, long long change_24h = 0,
                              long long change_7d = 0) {
    return {id,        lowest, lowest + 10, lowest - 10, lowest + 20, 50,          auctions, change_24h,
            change_7d, 0,      lowest + 5,  lowest + 8,  lowest - 20, lowest + 30, 250,      40};
}

inline std::string summary_doc(const std::string& house, const std::string& faction,
                               const std::vector<SummaryRow>& rows, double updated = now - hour,
                               double next_refresh = 0, const std::string& region = "eu") {
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"id\":" + quoted(house) +
                      ",\"faction\":" + quoted(faction) + ",\"name\":\"\",\"updated\":" + whole(updated);
    if (next_refresh > 0) out += ",\"nextRefresh\":" + whole(next_refresh);
    out += ",\"windowDays\":30,\"items\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += (i > 0 ? ",[" : "[");
        // Writes as many numbers as the row has; the width of sixteen is not checked here, so rows
        // are best made by summary_row.
        for (std::size_t c = 0; c < rows[i].size(); ++c)
            out += (c > 0 ? "," : "") + std::to_string(rows[i][c]);
        out += "]";
    }
    return out + "]}";
}

struct CatalogSpec {
    long long id;
    std::string name;
    std::string category = "Trade Goods";
};

inline std::string catalog_doc(const std::vector<CatalogSpec>& items, double updated = now - hour,
                               const std::string& region = "eu") {
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"updated\":" + whole(updated) + ",\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i > 0 ? ",[" : "[") + std::to_string(items[i].id) + "," + quoted(items[i].name) + "," +
               quoted(items[i].category) + ",\"\",1,5]";
    }
    return out + "]}";
}

// Hourly rows at the given times.
inline std::string history_doc(const std::string& house, long long item, double updated,
                               const std::vector<double>& hours, const std::string& region = "eu") {
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"id\":" + quoted(house) +
                      ",\"itemId\":" + std::to_string(item) + ",\"updated\":" + whole(updated) +
                      ",\"windowDays\":30,\"hourly\":[";
    // The times are written in the order given and the other five numbers are the same in each
    // row, so tests vary just the number and the age of the rows.
    for (std::size_t i = 0; i < hours.size(); ++i)
        out += (i > 0 ? ",[" : "[") + whole(hours[i]) + ",30,32,500,20,10]";
    return out + "],\"daily\":[],\"depth\":[]}";
}

struct CharacterSpec {
    std::string realm;
    std::string name;
    std::string faction;
    // A character counts as seen one day before now unless the test says otherwise; this time
    // helps to decide which faction comes first.
    double seen = now - day;
};

struct AggSpec {
    std::string key;  // "Realm-Faction"
    double t;
    // [item] = "lowest,price2,number3,number4"
    std::vector<std::pair<long long, std::string>> rows;
};

inline std::string account_text(const std::vector<CharacterSpec>& characters, const std::vector<AggSpec>& scans) {
    std::string out = "CorvaneSuiteDB = {\n  alts = {\n    realms = {\n";
    // Collects each realm once, in the order of first appearance. Characters of one realm must
    // share a single table, because a repeated key in a Lua table constructor would keep just one
    // of them.
    std::vector<std::string> realms;
    for (const CharacterSpec& c : characters) {
        if (std::find(realms.begin(), realms.end(), c.realm) == realms.end()) realms.push_back(c.realm);
    }
    for (const std::string& realm : realms) {
        out += "      [" + quoted(realm) + "] = {\n";
        for (const CharacterSpec& c : characters) {
            if (c.realm == realm)
                out += "        [" + quoted(c.name) + "] = { faction = " + quoted(c.faction) +
                       ", t = " + whole(c.seen) + " },\n";
        }
        out += "      },\n";
    }
    out += "    },\n  },\n}\nCorvaneSuiteAuctionDB = {\n  agg = {\n";
    // Scans are written one by one without merging, so the keys within one account file should
    // differ.
    for (const AggSpec& s : scans) {
        out += "    [" + quoted(s.key) + "] = { t = " + whole(s.t) + ", rows = {";
        for (const auto& [id, text] : s.rows)
            out += " [" + std::to_string(id) + "] = " + quoted(text) + ",";
        out += " } },\n";
    }
    return out + "  },\n}\n";
}

class DeskWorld {
public:
    DeskWorld() {
        // The portal is what gives region "eu" when the settings name none; a test for another
        // region has to override it.
        temp.write("game/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
        temp.make_dir("data");
        inputs.installs = {forever()};
        inputs.realms = {"Stormrage"};
    }

    // The two flavours have separate folders under game/, so one account name can exist in both
    // without the files colliding.
    lw::WowFlavor forever() const { return lw::WowFlavor{lw::Flavor::forever, temp.at("game/_forever_")}; }
    lw::WowFlavor classic() const { return lw::WowFlavor{lw::Flavor::classic_era, temp.at("game/_classic_era_")}; }
    std::string data() const { return temp.at("data"); }

    static std::string url(const std::string& rest, const std::string& region = "eu") {
        // The 2 is the document version, matching "format":2 in the builders. The result is
        // dereferenced unchecked, so the region must be one that yields an address.
        return *lw::price_base_url(lw::built_in_price_origin(), region, 2) + rest;
    }
    static std::string houses_url(const std::string& region = "eu") { return url("/houses", region); }
    static std::string catalog_url(const std::string& region = "eu") { return url("/catalog", region); }
    static std::string summary_url(const std::string& house, const std::string& region = "eu") {
        return url("/house/" + house + "/summary", region);
    }
    static std::string history_url(const std::string& house, long long item, const std::string& region = "eu") {
        return url("/house/" + house + "/history/" + std::to_string(item), region);
    }

    void write_account(const std::string& account, const std::vector<CharacterSpec>& characters,
                       const std::vector<AggSpec>& scans = {}, const std::string& flavour = "_forever_") {
        temp.write("game/" + flavour + "/WTF/Account/" + account + "/SavedVariables/CorvaneSuite.lua",
                   account_text(characters, scans));
    }
    // The body is inserted as it stands, so a test can also pass broken Lua such as "{ not lua" to
    // make an unreadable store.
    void write_store(const std::string& name, const std::string& body) {
        temp.write("data/" + name + ".lua", "CorvaneHubData = " + body + "\n");
    }

    // Counts exact matches of the whole address among the recorded calls. After a first sync,
    // tests call clear_calls() so that just the later questions count.
    int calls_to(const std::string& address) const {
        int n = 0;
        for (const auto& call : fetcher.calls())
            n += call.url == address ? 1 : 0;
        return n;
    }

    // Passes the fetcher even when forced is false, so an unforced sync that asks nothing does so
    // by its own rule and not for lack of a fetcher.
    AuctionSnapshot sync(bool forced = true, double at = now) {
        return desk.sync_auctions(inputs, &fetcher, at, forced);
    }

    // The order of these members matters: desk is built from fs and temp, so both must be declared
    // before it. They are then also destroyed after it.
    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakePriceFetcher fetcher;
    AuctionDesk desk{&fs, temp.at("data")};
    AuctionInputs inputs;
};

}  // namespace hub::test
