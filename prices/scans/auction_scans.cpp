/*
 * Turns the packed auction scans in the saved files into at most one scan per faction.
 * read_auction_scans walks the account files, read_house_scans walks one file's "house" table,
 * read_scan checks one entry, and parse_scan_rows unpacks its items. Bad data is dropped at the
 * smallest level that holds it: a bad row costs the row, a bad required field costs the scan, an
 * unreadable file costs that file. Nothing is kept between calls, so each call reads the files
 * again.
 */
#include "prices/scans/auction_scans.h"

#include <cmath>
#include <unordered_set>

#include "core/saved/saved_file_reader.h"

namespace lw {
namespace {

constexpr std::size_t scan_key_max_bytes = 200;
constexpr std::size_t scan_realm_max_bytes = 64;
constexpr double scan_time_max = 1e11;
constexpr std::int64_t item_id_max = 10'000'000;
constexpr std::int64_t scan_price_max = 10'000'000'000'000;
constexpr std::int64_t scan_quantity_max = 1'000'000'000;
constexpr std::size_t row_field_max_digits = 14;

// 1 to 14 ASCII digits; 14 digits stay far below the range of a 64-bit number.
bool read_digits(std::string_view field, std::int64_t& out) {
    // The length is checked before the loop, which is what keeps n from overflowing on a long run
    // of digits.
    if (field.empty() || field.size() > row_field_max_digits) return false;
    std::int64_t n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

// The first three ','-separated fields of a row; false with fewer than three.
bool split_row(std::string_view row, std::string_view (&fields)[3]) {
    // "5,100,2,9" gives "5", "100" and "2", and the fourth field is ignored. "5,100" fails at i =
    // 1, since only the third field may end without a comma.
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = row.find(',');
        if (comma == std::string_view::npos) {
            if (i < 2) return false;
            fields[i] = row;
            return true;
        }
        fields[i] = row.substr(0, comma);
        row.remove_prefix(comma + 1);
    }
    return true;
}

bool is_shown_realm(std::string_view realm) {
    if (realm.size() > scan_realm_max_bytes) return false;
    for (const char c : realm) {
        // Read as unsigned, so that the bytes of accented letters (128 and up) are not taken for
        // negative numbers and refused as control characters. The '|' is refused because it starts
        // the game's own colour and link codes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || c == '|') return false;
    }
    return true;
}

bool read_scan(const Value& key, const Value& value, HouseScan& out) {
    const std::string_view name = key.as_string();
    if (!key.is_string() || name.empty() || name.size() > scan_key_max_bytes || !value.is_table()) return false;
    const Table& entry = *value.as_table();
    const Value* t = table_get(entry, "t");
    const Value* v = table_get(entry, "v");
    const Value* faction = table_get(entry, "faction");
    // The finite check is needed beside the range: a NaN compares false with both bounds and would
    // pass, and as a faction's first scan it could then never be replaced by a newer one.
    if (t == nullptr || !t->is_number() || !std::isfinite(t->as_number()) || t->as_number() < 1 ||
        t->as_number() > scan_time_max) {
        return false;
    }
    if (v == nullptr || !v->is_number() || v->as_number() != 1) return false;
    if (faction == nullptr || !faction->is_string() || !is_faction_name(faction->as_string())) return false;

    // From here on `out` is filled even if the result is false, so a caller may use it only after
    // true.
    out = HouseScan{};
    out.key = std::string(name);
    out.faction = faction->to_string();
    out.t = t->as_number();
    const Value* realm = table_get(entry, "realm");
    // A bad realm costs only the realm, which stays empty; the scan itself is still good.
    if (realm != nullptr && realm->is_string() && is_shown_realm(realm->as_string())) out.realm = realm->to_string();
    const Value* full = table_get(entry, "full");
    out.full = full != nullptr && full->as_bool();
    const Value* rows = table_get(entry, "rows");
    // An oversized text is not cut short but left unread, so the scan has no items and is refused
    // below.
    if (rows != nullptr && rows->is_string() && rows->as_string().size() <= scan_rows_max_bytes)
        out.items = parse_scan_rows(rows->as_string());
    return !out.items.empty();
}

}  // namespace

// These names must match the `factions` list in read_auction_scans; one accepted here but absent
// there would be lost silently.
bool is_faction_name(std::string_view text) { return text == "Alliance" || text == "Horde" || text == "Neutral"; }

std::vector<ScanItem> parse_scan_rows(std::string_view text) {
    std::vector<ScanItem> items;
    std::unordered_set<std::int64_t> seen;
    // The limit counts items kept, not rows read, so bad rows do not use it up.
    while (items.size() < scan_max_items) {
        const std::size_t end = text.find(';');
        const std::string_view row = text.substr(0, end);
        std::string_view fields[3];
        ScanItem item;
        // The insert into `seen` stands last so that a refused row does not claim its id:
        // "5,0,1;5,100,2" keeps the second row, because the first fails on its price.
        if (split_row(row, fields) && read_digits(fields[0], item.id) && read_digits(fields[1], item.price) &&
            read_digits(fields[2], item.quantity) && item.id >= 1 && item.id <= item_id_max && item.price >= 1 &&
            item.price <= scan_price_max && item.quantity <= scan_quantity_max && seen.insert(item.id).second) {
            items.push_back(item);
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

std::vector<HouseScan> read_house_scans(const Value& auction_db) {
    std::vector<HouseScan> scans;
    const Value* house = table_field_table(auction_db, "house");
    if (house == nullptr) return scans;
    for (const Entry& entry : house->as_table()->entries) {
        if (scans.size() >= scans_per_file) break;
        HouseScan scan;
        if (read_scan(entry.first, entry.second, scan)) scans.push_back(std::move(scan));
    }
    return scans;
}

std::vector<HouseScan> read_auction_scans(IFileSystem& fs, const WowFlavor& flavour) {
    // One slot per faction, in faction name order.
    static constexpr std::string_view factions[] = {"Alliance", "Horde", "Neutral"};
    std::vector<HouseScan> kept(3);
    std::vector<bool> have(3, false);
    const SavedFileReader reader{&fs};
    for (const SavedVarsFile& file : find_saved_vars_files(fs, flavour)) {
        if (file.scope == 1 || file.legacy || !file.is_valid()) continue;
        const SavedRead read = reader.read(file.path_on_disk(&fs));
        if (read.code != saved_read_ok) continue;
        const Value* db = read.table("CorvaneSuiteAuctionDB");
        if (db == nullptr || !db->is_table()) continue;
        for (HouseScan& scan : read_house_scans(*db)) {
            for (std::size_t i = 0; i < 3; ++i) {
                if (scan.faction != factions[i]) continue;
                // Strictly newer, so on equal times the scan found first stays.
                if (!have[i] || scan.t > kept[i].t) {
                    kept[i] = std::move(scan);
                    have[i] = true;
                }
                // The scan may have been moved from just above, so the loop must end before its
                // faction is read again.
                break;
            }
        }
    }
    std::vector<HouseScan> scans;
    for (std::size_t i = 0; i < 3; ++i) {
        if (have[i]) scans.push_back(std::move(kept[i]));
    }
    return scans;
}

}  // namespace lw
