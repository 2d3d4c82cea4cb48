// Reads any bytes as both lists of auction houses and as the price table of house 1-horde: the
// second list with its canonical round trip, every kept house valid and its key once, every
// table row in id order within its ranges.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/price_document_check.h"
#include "prices/documents/house_records.h"
#include "prices/documents/house_table.h"
#include "prices/settings/price_checks.h"

namespace {

// The house counts are compared first so that the loop can index both lists, and houses are
// matched by position, not by key.
bool same(const lw::V2HouseList& a, const lw::V2HouseList& b) {
    if (a.region != b.region || a.updated != b.updated || a.nextRefresh != b.nextRefresh ||
        a.houses.size() != b.houses.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.houses.size(); ++i) {
        const lw::V2House& x = a.houses[i];
        const lw::V2House& y = b.houses[i];
        if (x.id != y.id || x.houseId != y.houseId || x.name != y.name || x.faction != y.faction ||
            x.rulesets != y.rulesets || x.realms != y.realms || x.updated != y.updated ||
            x.summaryUpdated != y.summaryUpdated || x.itemCount != y.itemCount || x.listingCount != y.listingCount ||
            x.commodityCount != y.commodityCount) {
            return false;
        }
    }
    return true;
}

// This list is read only once and gets no round trip: either it is refused with a sentence, or
// each house it keeps must pass the checks below.
void check_first_list(std::string_view text) {
    // Empty before the call, so any text found in it after a refusal was put there by the reader.
    std::string why;
    const std::optional<lw::HouseList> list = lw::parse_house_list(text, &why);
    if (!list) {
        if (why.empty()) price_fuzz::fail("a refused list without a sentence");
        return;
    }
    std::set<std::string> ids;
    for (const lw::HouseRecord& house : *list) {
        // The insert reports false when the key is already in the set, so the second of two houses
        // with one key fails even if they are far apart in the list.
        if (!ids.insert(house.id).second) price_fuzz::fail("a house key twice");
        // The bounds themselves are allowed: 64 realms pass and 65 fail, and an updated time may
        // be exactly 1 or 1e11.
        if (!lw::is_ruleset_key(house.id) || !lw::is_faction_word(house.faction) || house.realms.size() > 64 ||
            house.rulesets.size() > 64 || house.updated < 1 || house.updated > 1e11) {
            price_fuzz::fail("a house out of range");
        }
    }
}

// The reader is told which house to expect, and it reports a refusal through the table's ok flag.
void check_table(std::string_view text) {
    std::string why;
    const lw::PriceHouseTable table = lw::parse_house_table(text, price_fuzz::house, &why);
    if (!table.ok) {
        if (why.empty()) price_fuzz::fail("a refused table without a sentence");
        return;
    }
    if (table.id != price_fuzz::house) price_fuzz::fail("another house's table");
    // Lower than any id allowed, so the first row needs an id of 1 or more. After that each id
    // must exceed the last: 7, 9, 9 fails at the third row.
    std::int64_t previous = 0;
    for (const lw::HouseItem& row : table.items) {
        if (row.item_id <= previous || row.price < 1 || row.second_price < 1 || row.quantity < 1) {
            price_fuzz::fail("a table row out of order or range");
        }
        previous = row.item_id;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The three checks are independent: bytes refused as one kind of document still go to the
    // other two readers.
    price_fuzz::check_round_trip<lw::V2HouseList>(text, same);
    check_first_list(text);
    check_table(text);
    return 0;
}
