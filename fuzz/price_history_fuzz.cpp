// Reads any bytes as the history of item 42 in house 1-horde: rows in order within their limits,
// and the canonical round trip.

#include <cstdint>
#include <string_view>

#include "fuzz/price_document_check.h"

namespace {

// The sizes of all three row lists are settled here, before the loops, since each loop is bounded
// by the first history's size alone and indexes both. Two histories with the same rows in another
// order count as different.
bool same(const lw::V2ItemHistory& a, const lw::V2ItemHistory& b) {
    if (a.region != b.region || a.house_id != b.house_id || a.item_id != b.item_id || a.updated != b.updated ||
        a.windowDays != b.windowDays || a.hourly.size() != b.hourly.size() || a.daily.size() != b.daily.size() ||
        a.depth.size() != b.depth.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.hourly.size(); ++i) {
        const lw::V2HourRow& x = a.hourly[i];
        const lw::V2HourRow& y = b.hourly[i];
        if (x.time != y.time || x.lowest != y.lowest || x.market != y.market || x.listed != y.listed ||
            x.auctions != y.auctions || x.turnover != y.turnover) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.daily.size(); ++i) {
        const lw::V2DayRow& x = a.daily[i];
        const lw::V2DayRow& y = b.daily[i];
        if (x.day != y.day || x.open != y.open || x.high != y.high || x.low != y.low || x.close != y.close ||
            x.fifth_price != y.fifth_price || x.listed != y.listed || x.turnover != y.turnover) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.depth.size(); ++i) {
        if (a.depth[i].price != b.depth[i].price || a.depth[i].units != b.depth[i].units ||
            a.depth[i].cumulative != b.depth[i].cumulative) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The helper reads with the key made of price_fuzz::house and price_fuzz::item, the same pair
    // given to the reading below, so both look for the same history.
    price_fuzz::check_round_trip<lw::V2ItemHistory>(text, same);
    // A refused text ends here without failing, as the helper has already checked that the refusal
    // came with a sentence.
    if (const auto history = lw::parse_item_history(text, price_fuzz::house, price_fuzz::item, nullptr)) {
        // The limits are inclusive: a list of exactly the maximum length passes and one more row
        // fails.
        if (history->hourly.size() > lw::item_history_max_hours || history->daily.size() > lw::item_history_max_days ||
            history->depth.size() > lw::item_history_max_depth) {
            price_fuzz::fail("too many rows");
        }
        // Starts at the second row, so an empty or one-row list has no pair to compare. Times must
        // rise strictly: 3600, 7200, 7200 fails at index 2.
        for (std::size_t i = 1; i < history->hourly.size(); ++i) {
            if (history->hourly[i].time <= history->hourly[i - 1].time) price_fuzz::fail("hours out of order");
        }
    }
    return 0;
}
