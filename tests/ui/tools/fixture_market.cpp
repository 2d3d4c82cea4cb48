/*
 * Answers the price service's requests from generated data, with no network.
 * FixtureMarket::document takes the address apart and picks the generator for the house list, the
 * catalog, a house's summary or an item's history; an empty text means there is no such page. get
 * turns that text into an HTTP result, and get_if_changed adds the tag comparison on top of get.
 * Prices start from base_price, so the documents agree on an item's rough level. The figures
 * depend only on ids, salts and the time given at construction, so one object gives the same bytes
 * for the same address, which the tags rely on.
 */
#include "tests/ui/tools/fixture_market.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace hubui::tools {
namespace {

constexpr double hour = 3600;
constexpr double day = 86400;

// Going through an integer matters: std::to_string on a double would add six decimals.
// 1767196800.9 becomes "1767196800".
std::string whole(double x) { return std::to_string(static_cast<long long>(std::floor(x))); }
// Nothing is escaped, so the text must hold no double quote, backslash or control character. The
// apostrophe in "Stone's Reach" is fine in JSON.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

struct Group {
    const char* name;
    std::vector<const char*> items;
};

// Names a player would recognise, in the nine groups the pages show; a few hundred rows are made
// from them with a grade word, so the tables and the heat map have something to show.
const std::array<Group, 9>& groups() {
    // Built at the first call and kept until the program ends. Item::group points at these name
    // literals, so the pointers stay valid.
    static const std::array<Group, 9> list = {{
        {"Herbs", {"Peacebloom", "Silverleaf", "Earthroot", "Mageroyal", "Briarthorn", "Bruiseweed", "Kingsblood"}},
        {"Ore & Bars", {"Copper Ore", "Tin Ore", "Iron Ore", "Copper Bar", "Bronze Bar", "Iron Bar", "Steel Bar"}},
        {"Consumables", {"Healing Potion", "Mana Potion", "Elixir of Fortitude", "Roasted Boar", "Spiced Bread"}},
        {"Enchants", {"Strange Dust", "Soul Dust", "Magic Essence", "Glimmering Shard", "Vision Dust"}},
        {"Trade Goods", {"Linen Cloth", "Wool Cloth", "Silk Cloth", "Light Leather", "Medium Leather", "Heavy Hide"}},
        {"Equipment (BoE)", {"Woolen Boots", "Bronze Mace", "Silk Gloves", "Iron Buckle Belt", "Hunting Bow"}},
        {"Recipes", {"Pattern: Linen Bag", "Plans: Copper Chain", "Recipe: Minor Elixir", "Formula: Minor Stat"}},
        {"Containers", {"Linen Bag", "Woolen Bag", "Small Leather Pouch", "Silk Satchel"}},
        {"Other", {"Simple Flour", "Coarse Thread", "Empty Vial", "Light Feather"}},
    }};
    return list;
}

// Each grade carries its own trailing space, because it is put straight before the name. The empty
// one comes first, so the plain names are used up before any graded one.
constexpr std::array<const char*, 8> grades = {"",       "Fine ",  "Sturdy ", "Bright ",
                                               "Rough ", "Heavy ", "Pure ",   "Ancient "};

struct Item {
    long long id;
    std::string name;
    const char* group;
    int quality;
};

const std::vector<Item>& items() {
    static const std::vector<Item> list = [] {
        std::vector<Item> out;
        for (int i = 0; static_cast<int>(out.size()) < FixtureMarket::item_count; ++i) {
            // Items go round the groups in turn, and each full round moves every group to its next
            // name; once the names are used up, the grade moves on. i = 9 is round 1 of Herbs,
            // "Silverleaf". i = 63 is round 7, so k = 7 % 7 = 0 and grade = 7 / 7 = 1: "Fine
            // Peacebloom", id 2441. A group of four names starts to repeat after 32 rounds, 288
            // items, but the ids stay distinct.
            const Group& g = groups()[static_cast<std::size_t>(i) % groups().size()];
            const int round = i / static_cast<int>(groups().size());
            const std::size_t k = static_cast<std::size_t>(round) % g.items.size();
            const std::size_t grade = static_cast<std::size_t>(round) / g.items.size() % grades.size();
            out.push_back({2000 + 7LL * i, std::string(grades[grade]) + g.items[k], g.name, (i * 7 + round) % 5});
        }
        return out;
    }();
    return list;
}

// The same numbers on every run: the shots can be compared.
long long spread(long long id, int salt, long long range) {
    // The sum is unsigned because it may wrap round, which is defined only for unsigned types. The
    // result lies from 0 to range - 1, and range must be above zero; callers whose range comes
    // from a division add 1 for that reason. A different salt gives the same item another,
    // unrelated-looking number.
    unsigned long long x = static_cast<unsigned long long>(id) * 2654435761ULL + static_cast<unsigned>(salt) * 40503ULL;
    x ^= x >> 13;
    x *= 0x5bd1e995ULL;
    x ^= x >> 15;
    return static_cast<long long>(x % static_cast<unsigned long long>(range));
}

// From 200 to 120199. It takes no house, so the houses differ only by what summary_doc adds.
long long base_price(long long id) { return 200 + spread(id, 1, 120000); }

// The salt sets a house's figures apart. summary_doc adds it to bases ten apart, so it must stay
// below 10: a salt of 10 would make one column draw the number of the next.
struct House {
    const char* id;
    const char* faction;
    const char* realm;
    int salt;
};
constexpr std::array<House, 3> houses = {{
    {"1-alliance", "Alliance", "Ashbury", 0},
    {"1-horde", "Horde", "Ashbury", 1},
    {"2-horde", "Horde", "Stone's Reach", 2},
}};

std::string name_of(const House& h) { return std::string(h.realm) + " " + h.faction; }

// Compares the whole id, with case. The pointer leads into the constant table, so it never
// dangles; null makes document answer with nothing, which get reports as 404.
const House* house_of(std::string_view id) {
    for (const House& h : houses) {
        if (id == h.id) return &h;
    }
    return nullptr;
}

std::string houses_doc(const std::string& region, double now) {
    std::string out =
        "{\"format\":2,\"region\":" + quoted(region) + ",\"updated\":" + whole(now - hour) + ",\"houses\":[";
    for (std::size_t i = 0; i < houses.size(); ++i) {
        // The houseId written below is the position plus one, so reordering the table changes
        // these numbers while the text ids stay.
        const House& h = houses[i];
        out += (i > 0 ? ",{" : "{");
        out += "\"id\":" + quoted(h.id) + ",\"houseId\":" + std::to_string(i + 1) + ",\"name\":" + quoted(name_of(h)) +
               ",\"faction\":" + quoted(h.faction) + ",\"rulesets\":[],\"realms\":[" + quoted(h.realm) +
               "],\"updated\":" + whole(now - hour) + ",\"summaryUpdated\":" + whole(now - hour) +
               ",\"itemCount\":" + std::to_string(items().size()) +
               ",\"listingCount\":" + std::to_string(items().size() * 12) + ",\"commodityCount\":0}";
    }
    return out + "]}";
}

std::string catalog_doc(const std::string& region, double now) {
    std::string out =
        "{\"format\":2,\"region\":" + quoted(region) + ",\"updated\":" + whole(now - hour) + ",\"items\":[";
    bool first = true;
    for (const Item& item : items()) {
        // Rows are bare arrays, so a reader knows a field only by its place. The last one is a
        // quarter of the base price, rounded down.
        out += (first ? "[" : ",[") + std::to_string(item.id) + "," + quoted(item.name) + "," + quoted(item.group) +
               ",\"\"," + std::to_string(item.quality) + "," + std::to_string(base_price(item.id) / 4) + "]";
        first = false;
    }
    return out + "]}";
}

std::string summary_doc(const std::string& region, const House& house, double now) {
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"id\":" + quoted(house.id) +
                      ",\"faction\":" + quoted(house.faction) + ",\"name\":" + quoted(name_of(house)) +
                      ",\"updated\":" + whole(now - hour) + ",\"windowDays\":30,\"items\":[";
    bool first = true;
    for (const Item& item : items()) {
        const long long id = item.id;
        // Up to a fifth above the base price: a base of 10000 gives 10000 to 12000. The lowest
        // price then lies at most an eighth below market, so for 12000 it is between 10500 and
        // 12000 and never above market.
        const long long market = base_price(id) + spread(id, 10 + house.salt, base_price(id) / 5 + 1);
        const long long lowest = market - spread(id, 20 + house.salt, market / 8 + 1);
        const long long listed = 1 + spread(id, 30 + house.salt, 400);
        const long long auctions = 1 + listed / 4;
        const long long change_24h = spread(id, 40 + house.salt, 4001) - 2000;  // hundredths of a percent
        const long long change_7d = spread(id, 50 + house.salt, 6001) - 3000;
        const long long change_30d = spread(id, 60 + house.salt, 8001) - 4000;
        // Dividing by 20000 instead of 10000 takes half the change off. With market 10000 and a
        // change of 3000, which is 30 percent, the average is 10000 - 1500 = 8500; a negative
        // change puts it above market. Multiplying first keeps the fraction from being lost.
        const long long avg14 = market - change_7d * market / 20000;
        const long long avg30 = market - change_30d * market / 20000;
        const long long volatility = 100 + spread(id, 70, 3000);
        const long long turnover = spread(id, 80 + house.salt, 120);
        // The order is the document's format. The loop below knows the three changes by their
        // positions 7 to 9, so a column put in before them means changing that test too.
        const std::array<long long, 16> row = {id,
                                               lowest,
                                               market,
                                               lowest - lowest / 10,
                                               market + market / 10,
                                               listed,
                                               auctions,
                                               change_24h,
                                               change_7d,
                                               change_30d,
                                               avg14,
                                               avg30,
                                               std::min(lowest, avg30) - market / 6,
                                               std::max(market, avg30) + market / 5,
                                               volatility,
                                               turnover};
        out += first ? "[" : ",[";
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The three changes may be negative; prices and counts may not.
            const bool change = c >= 7 && c <= 9;
            out += (c > 0 ? "," : "") + std::to_string(change ? row[c] : std::max(0LL, row[c]));
        }
        out += "]";
        first = false;
    }
    return out + "]}";
}

// Two weeks of hours, a month of days and the listed depth, rising and falling around the
// item's price.
std::string history_doc(const std::string& region, const House& house, long long item, double now) {
    // The house gives only its id here; the curves come from the item alone, so an item has the
    // same history in each house. The item need not be in the catalog, as a price can be made for
    // any number.
    const long long base = base_price(item);
    // Rounded down to a full hour: at 10:20 the last point is 9:00. The 336 points run oldest
    // first and end exactly there.
    const double last_hour = std::floor((now - hour) / hour) * hour;
    std::string out = "{\"format\":2,\"region\":" + quoted(region) + ",\"id\":" + quoted(house.id) +
                      ",\"itemId\":" + std::to_string(item) + ",\"updated\":" + whole(now - hour) +
                      ",\"windowDays\":30,\"hourly\":[";
    const int hours = 14 * 24;
    for (int h = 0; h < hours; ++h) {
        const double t = last_hour - static_cast<double>(hours - 1 - h) * hour;
        // The two waves add up to at most 15 percent either way, so prices stay positive. The
        // item's remainder shifts the slow wave, so that not all items rise and fall together.
        const double wave = std::sin(h / 19.0 + static_cast<double>(item % 7)) * 0.12 + std::sin(h / 3.0) * 0.03;
        const long long market = static_cast<long long>(static_cast<double>(base) * (1.0 + wave));
        const long long lowest = market - market / 12;
        const long long listed = 40 + static_cast<long long>(30 * (1 + std::cos(h / 11.0)));
        out += (h > 0 ? ",[" : "[") + whole(t) + "," + std::to_string(lowest) + "," + std::to_string(market) + "," +
               std::to_string(listed) + "," + std::to_string(listed / 4) + "," + std::to_string(5 + h % 9) + "]";
    }
    out += "],\"daily\":[";
    const double today = std::floor(now / day) * day;
    for (int d = 0; d < 30; ++d) {
        // Days start at midnight UTC. d = 0 is thirty days ago and d = 29 is yesterday; today is
        // left out because it is not over.
        const double t = today - static_cast<double>(30 - d) * day;
        const double wave = std::sin(d / 4.0 + static_cast<double>(item % 5)) * 0.15;
        const long long open = static_cast<long long>(static_cast<double>(base) * (1.0 + wave));
        const long long close = static_cast<long long>(static_cast<double>(base) * (1.0 + wave + 0.04));
        // Taking the larger and the smaller of open and close keeps both inside the day's range.
        // For a base of 15000 and no wave, open is 15000, close about 15600, high about 16600 and
        // low 14000.
        const long long high = std::max(open, close) + base / 15;
        const long long low = std::min(open, close) - base / 15;
        out += (d > 0 ? ",[" : "[") + whole(t) + "," + std::to_string(open) + "," + std::to_string(high) + "," +
               std::to_string(low) + "," + std::to_string(close) + "," + std::to_string(low + base / 40) + "," +
               std::to_string(60 + d) + "," + std::to_string(20 + d % 7) + "]";
    }
    out += "],\"depth\":[";
    long long cumulative = 0;
    for (int i = 0; i < 24; ++i) {
        // Starts a tenth below the base price and climbs in equal steps: a base of 10000 gives
        // 9000, 9251, 9502 and so on up to 14773. cumulative is the number of units on offer at
        // that price or below.
        const long long price = base - base / 10 + static_cast<long long>(i) * (base / 40 + 1);
        const long long units = 1 + spread(item, 100 + i, 30);
        cumulative += units;
        out += (i > 0 ? ",[" : "[") + std::to_string(price) + "," + std::to_string(units) + "," +
               std::to_string(cumulative) + "]";
    }
    return out + "]}";
}

// The quotes belong to the ETag syntax. std::hash promises equal results only within one run of
// the program, so a tag kept from an earlier run may not match.
std::string tag_of(const std::string& body) { return "\"" + std::to_string(std::hash<std::string>{}(body)) + "\""; }

}  // namespace

// The time is fixed here and not read again, so the documents do not change while a test runs.
FixtureMarket::FixtureMarket(double now) : now_(now) {}

std::string FixtureMarket::document(const std::string& url) const {
    constexpr std::string_view marker = "/v2/prices/";
    // The marker may stand anywhere, so the host before it does not matter. For
    // ".../v2/prices/eu/house/1-horde/summary" the region is "eu", the house "1-horde" and the
    // last part "/summary". The views point into url, which outlives the call.
    const std::size_t at = url.find(marker);
    if (at == std::string::npos) return {};
    const std::string_view after = std::string_view(url).substr(at + marker.size());
    const std::size_t slash = after.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string region(after.substr(0, slash));
    const std::string_view rest = after.substr(slash);
    if (rest == "/houses") return houses_doc(region, now_);
    if (rest == "/catalog") return catalog_doc(region, now_);
    constexpr std::string_view house_marker = "/house/";
    if (rest.substr(0, house_marker.size()) != house_marker) return {};
    const std::string_view tail = rest.substr(house_marker.size());
    const std::size_t end = tail.find('/');
    if (end == std::string_view::npos) return {};
    const House* house = house_of(tail.substr(0, end));
    if (house == nullptr) return {};
    const std::string_view what = tail.substr(end);
    if (what == "/summary") return summary_doc(region, *house, now_);
    constexpr std::string_view history_marker = "/history/";
    if (what.substr(0, history_marker.size()) == history_marker) {
        const std::string id(what.substr(history_marker.size()));
        // Checked before std::stoll, which throws on text that is no number or is too large. Nine
        // digits fit easily.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9) return {};
        return history_doc(region, *house, std::stoll(id), now_);
    }
    return {};
}

lw::HttpResult FixtureMarket::get(const std::string& url, std::int64_t max_bytes) {
    lw::HttpResult result;
    std::string body = document(url);
    if (body.empty()) {
        // An unknown page is an answer with a status and no error text. An answer over the limit
        // is the reverse: error is set and status keeps its default. A body of exactly max_bytes
        // still passes.
        result.status = 404;
    } else if (static_cast<std::int64_t>(body.size()) > max_bytes) {
        result.error = "the answer is too large";
    } else {
        result.status = 200;
        result.body = std::move(body);
    }
    return result;
}

lw::TaggedHttpResult FixtureMarket::get_if_changed(const std::string& url, std::int64_t max_bytes,
                                                   const std::string& etag) {
    const lw::HttpResult plain = get(url, max_bytes);
    lw::TaggedHttpResult result{plain.status, plain.error, plain.body, {}, false};
    // Failures go back as they are, without a tag, so a caller has nothing to keep for a page it
    // did not get.
    if (plain.status != 200) return result;
    result.etag = tag_of(plain.body);
    // An empty tag means the caller has no earlier copy, so it gets the full body. On a match the
    // body is emptied but the tag stays in the result.
    if (!etag.empty() && etag == result.etag) {
        result.status = 304;
        result.body.clear();
        result.not_modified = true;
    }
    return result;
}

}  // namespace hubui::tools
