/*
 * Reads the suite's saved scan table into one RealmScan per key and finds the newest scan of a
 * faction. parse_scan_db fills a shared map in two passes, whole scans first and single sightings
 * second; the order matters because a sighting is weighed against the item already stored.
 * Malformed keys, rows and files are skipped one by one, so the rest still counts. flavour_scans
 * gathers the results of several files without merging them, so one realm and faction can occur
 * more than once.
 */
#include "auction/scans/scan_table.h"

#include <cmath>

#include "core/base/ascii_case.h"

namespace lw {
namespace {

constexpr std::int64_t item_id_max = 10'000'000;
constexpr std::size_t item_key_max_digits = 8;

// A key of "agg" or "realms": a string of 1 to 200 bytes.
bool is_scan_key(const Value& key) {
    return key.is_string() && !key.as_string().empty() && key.as_string().size() <= scan_key_max_bytes;
}

// Null both for a missing key and for a value that is not a table.
const Table* table_at(const Table& table, std::string_view key) {
    const Value* v = table_get(table, key);
    return v != nullptr ? v->as_table() : nullptr;
}

// Each row is four numbers that share the scan's one time "t"; a scan without a usable time is
// dropped whole, as its items could not be compared with sightings.
void read_agg(const Table& agg, std::map<std::string, RealmScan>& scans) {
    for (const Entry& entry : agg.entries) {
        if (!is_scan_key(entry.first) || !entry.second.is_table()) continue;
        const Table& body = *entry.second.as_table();
        const Value* t = table_get(body, "t");
        const Table* rows = table_at(body, "rows");
        if (t == nullptr || !t->is_number() || !std::isfinite(t->as_number()) || t->as_number() <= 0 ||
            rows == nullptr) {
            continue;
        }
        RealmScan& scan = realm_scan_for_key(scans, entry.first.as_string());
        for (const Entry& row : rows->entries) {
            const std::int64_t id = scan_item_id(row.first);
            std::int64_t n[4];
            if (id == 0 || !row.second.is_string() || !read_scan_numbers(row.second.as_string(), n, 4)) continue;
            if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0) continue;
            // Two spellings of one id, such as 7 and "007", meet here, and the later row replaces
            // the earlier.
            scan.items[id] = RealmScanItem{id, n[0], n[1], n[2], n[3], t->as_number()};
        }
    }
}

// A row holds price, time and one more number, which is stored as number3; price2 and number4
// become 0.
void read_sightings(const Table& realms, std::map<std::string, RealmScan>& scans) {
    for (const Entry& entry : realms.entries) {
        if (!is_scan_key(entry.first) || !entry.second.is_table()) continue;
        const Table* items = table_at(*entry.second.as_table(), "items");
        if (items == nullptr) continue;
        RealmScan& scan = realm_scan_for_key(scans, entry.first.as_string());
        for (const Entry& row : items->entries) {
            const std::int64_t id = scan_item_id(row.first);
            std::int64_t n[3];
            if (id == 0 || !row.second.is_string() || !read_scan_numbers(row.second.as_string(), n, 3)) continue;
            if (n[0] <= 0 || n[1] <= 0 || n[2] < 0) continue;
            const double seen = static_cast<double>(n[1]);
            const auto kept = scan.items.find(id);
            // A whole scan at least as new as the sighting, with a price, knows better.
            if (kept != scan.items.end() && kept->second.time >= seen && kept->second.lowest > 0) continue;
            scan.items[id] = RealmScanItem{id, n[0], 0, n[2], 0, seen};
        }
    }
}

}  // namespace

// Reading "120,-5,7" with a count of 2 gives 120 and -5 and ignores the rest, while "12,,3" stops
// at the gap and fails for a count of 3. On failure `out` may already be partly filled.
bool read_scan_numbers(std::string_view text, std::int64_t* out, int count) {
    std::size_t at = 0;
    int have = 0;
    while (have < count) {
        const bool negative = at < text.size() && text[at] == '-';
        std::size_t i = at + (negative ? 1 : 0);
        std::size_t digits = 0;
        std::int64_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Tested before the digit is added, so n cannot overflow.
            if (++digits > scan_number_max_digits) return false;
            n = n * 10 + (text[i] - '0');
            ++i;
        }
        if (digits == 0) break;
        out[have++] = negative ? -n : n;
        if (have == count || i >= text.size() || text[i] != ',') break;
        at = i + 1;
    }
    return have == count;
}

std::int64_t scan_item_id(const Value& key) {
    if (key.is_number()) {
        const double x = key.as_number();
        // The range is checked before the cast, because converting a double outside int64 is
        // undefined.
        if (!std::isfinite(x) || x != std::floor(x) || x < 1 || x > static_cast<double>(item_id_max)) return 0;
        return static_cast<std::int64_t>(x);
    }
    if (!key.is_string()) return 0;
    const std::string_view text = key.as_string();
    if (text.empty() || text.size() > item_key_max_digits) return 0;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // The length limit still lets through values up to 99,999,999, so the range needs its own
    // test.
    return n >= 1 && n <= item_id_max ? n : 0;
}

// The reference stays valid while further keys are added, as std::map does not move its elements.
// The key "A-B-C" gives realm "A" and faction "B-C".
RealmScan& realm_scan_for_key(std::map<std::string, RealmScan>& scans, std::string_view key) {
    const auto [it, made] = scans.try_emplace(std::string(key));
    if (made) {
        RealmScan& scan = it->second;
        scan.key = std::string(key);
        const std::size_t dash = key.find('-');
        scan.realm = std::string(key.substr(0, dash));
        if (dash != std::string_view::npos) scan.faction = std::string(key.substr(dash + 1));
    }
    return it->second;
}

ScanDb parse_scan_db(const Value& auction_db) {
    ScanDb db;
    const Table* top = auction_db.as_table();
    if (top == nullptr) return db;
    // The map keeps the keys in byte order, which is the order of the result.
    std::map<std::string, RealmScan> scans;
    if (const Table* agg = table_at(*top, "agg")) read_agg(*agg, scans);
    if (const Table* realms = table_at(*top, "realms")) read_sightings(*realms, scans);
    for (auto& [key, scan] : scans) {
        // The readers create a scan before they look at its rows, so one whose rows were all
        // refused is dropped here.
        if (scan.items.empty()) continue;
        for (const auto& [id, item] : scan.items) {
            if (item.time > scan.time) scan.time = item.time;
        }
        db.push_back(std::move(scan));
    }
    return db;
}

ScanDb read_scan_db(const SavedFileReader& reader, const SavedVarsFile& file) {
    if (file.scope == 1 || file.legacy || !file.is_valid() || reader.fs == nullptr) return {};
    const SavedRead read = reader.read(file.path_on_disk(reader.fs));
    if (read.code != saved_read_ok) return {};
    const Value* db = read.table(scan_table_name);
    if (db == nullptr || !db->is_table()) return {};
    // The scans own their strings and items, so they do not depend on `read` after the return.
    return parse_scan_db(*db);
}

ScanDb flavour_scans(const SavedFileReader& reader, const std::vector<WowFlavor>& installs, Flavor flavor) {
    ScanDb all;
    if (reader.fs == nullptr) return all;
    for (const WowFlavor& install : installs) {
        if (install.flavor != flavor) continue;
        for (const SavedVarsFile& file : find_saved_vars_files(*reader.fs, install)) {
            if (file.scope == 1 || file.legacy) continue;
            for (RealmScan& scan : read_scan_db(reader, file))
                all.push_back(std::move(scan));
        }
    }
    return all;
}

const RealmScan* find_by_folded_name(const ScanDb& db, std::string_view faction) {
    const RealmScan* best = nullptr;
    for (const RealmScan& scan : db) {
        if (!same_ignoring_ascii_case(scan.faction, faction)) continue;
        // The strict comparison keeps the first of equally new scans. The pointer holds only as
        // long as `db` is not changed.
        if (best == nullptr || scan.time > best->time) best = &scan;
    }
    return best;
}

}  // namespace lw
