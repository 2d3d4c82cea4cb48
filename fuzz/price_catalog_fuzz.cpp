// Reads any bytes as an item catalogue (rows in id order, texts without control bytes, the
// canonical round trip) and as the head line of a price cache file (a line that reads is written
// back to the same line).

#include <cstdint>
#include <string_view>

#include "fuzz/price_document_check.h"
#include "prices/cache/cache_file.h"
#include "prices/documents/text_scan.h"

namespace {

// Passed to check_round_trip, which calls it on the record read from the input and the one read
// back from its canonical print. The item counts are compared before the loop, so one index is
// valid in both lists, and rows must agree position by position.
bool same(const lw::V2Catalog& a, const lw::V2Catalog& b) {
    if (a.region != b.region || a.updated != b.updated || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const lw::V2CatalogItem& x = a.items[i];
        const lw::V2CatalogItem& y = b.items[i];
        if (x.id != y.id || x.name != y.name || x.category != y.category || x.subclass != y.subclass ||
            x.quality != y.quality || x.vendor_price != y.vendor_price) {
            return false;
        }
    }
    return true;
}

// Compares the fields of two readings, not the bytes of the two lines. Text that does not read as
// a head is simply skipped.
void check_head(std::string_view text) {
    const std::optional<lw::CacheHead> head = lw::parse_cache_head(text);
    if (!head) return;
    // The second field stays empty because only the head line is under test here.
    const lw::CacheEntry entry{head->etag, "", head->fetched, head->newest, head->oldest};
    const std::string line = lw::cache_head_line(entry);
    const std::optional<lw::CacheHead> again = lw::parse_cache_head(line);
    // The printed line has nothing after it, so its body must start exactly at its end. The offset
    // found in the input is not compared.
    if (!again || again->fetched != head->fetched || again->newest != head->newest || again->oldest != head->oldest ||
        again->etag != head->etag || again->body_start != line.size()) {
        price_fuzz::fail("a cache head line does not round-trip");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    price_fuzz::check_round_trip<lw::V2Catalog>(text, same);
    // Read once more because check_round_trip does not hand its record back.
    if (const auto catalog = lw::parse_catalog(text, nullptr)) {
        // Starting at 0 makes the first id at least 1, and the strict comparison also refuses
        // repeats: ids 5, 8, 8 fail at the third row.
        std::int64_t previous = 0;
        for (const lw::V2CatalogItem& item : catalog->items) {
            if (item.id <= previous || !lw::is_item_id(item.id)) price_fuzz::fail("items out of order");
            if (!lw::is_printable_text(item.name, 200) || !lw::is_printable_text(item.category, 64) ||
                !lw::is_printable_text(item.subclass, 64) || item.quality < 0 || item.quality > 5) {
                price_fuzz::fail("an item out of range");
            }
            previous = item.id;
        }
    }
    // Runs whether or not the bytes read as a catalogue.
    check_head(text);
    return 0;
}
