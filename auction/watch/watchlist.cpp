/*
 * Converts the watchlist between records and the store's nested tables, with one validity check
 * used in both directions. Reading turns each field that does not fit into a default and then lets
 * is_valid_watch_item decide whether the entry stays. Writing checks and builds the whole list
 * first, and only then takes the guard, loads the store to see that it is readable or absent, and
 * saves.
 */
#include "auction/watch/watchlist.h"

#include <cmath>
#include <utility>

#include "core/store/store_edit_guard.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::int64_t item_id_max = 10'000'000;

// A finite whole number within lo..hi, else 0: a stored number never reaches the arithmetic
// unbounded.
std::int64_t whole_within(const Value* v, std::int64_t lo, std::int64_t hi) {
    if (v == nullptr || !v->is_number()) return 0;
    const double x = v->as_number();
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to an integer is undefined. A value of 2.5 fails the floor test and gives 0.
    if (!std::isfinite(x) || x != std::floor(x) || x < static_cast<double>(lo) || x > static_cast<double>(hi)) return 0;
    return static_cast<std::int64_t>(x);
}

std::string text_at(const Table& t, std::string_view key) {
    const Value* v = table_get(t, key);
    return v != nullptr && v->is_string() ? v->to_string() : std::string();
}

WatchItem item_from_table(const Table& t) {
    WatchItem item;
    // A bad id becomes 0, which fails the validity check and drops the entry. A bad target also
    // becomes 0, but that means no target, so the entry stays.
    item.itemId = whole_within(table_get(t, "itemId"), 1, item_id_max);
    item.houseId = text_at(t, "houseId");
    item.targetBuyCopper = whole_within(table_get(t, "targetBuyCopper"), 0, watch_target_max);
    item.targetSellCopper = whole_within(table_get(t, "targetSellCopper"), 0, watch_target_max);
    item.note = text_at(t, "note");
    const Value* enabled = table_get(t, "enabled");
    // Only a stored boolean false switches an entry off; a missing value or one of another type
    // reads as on.
    item.enabled = enabled == nullptr || !enabled->is_bool() || enabled->as_bool();
    return item;
}

Value item_value(const WatchItem& item) {
    Entries e;
    e.emplace_back(Value("itemId"), Value(item.itemId));
    e.emplace_back(Value("houseId"), Value(item.houseId));
    e.emplace_back(Value("targetBuyCopper"), Value(item.targetBuyCopper));
    e.emplace_back(Value("targetSellCopper"), Value(item.targetSellCopper));
    e.emplace_back(Value("note"), Value(item.note));
    e.emplace_back(Value("enabled"), value_from_bool(item.enabled));
    return value_from_table(std::move(e));
}

bool is_note_text(std::string_view note) {
    if (note.size() > watch_note_max_bytes) return false;
    for (const char c : note) {
        // Where char is signed, the bytes of non-ASCII text are negative and would pass for
        // control bytes without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace

bool is_valid_watch_item(const WatchItem& item) {
    // Casting the targets to unsigned lets one comparison refuse both ends of the range, as -1
    // turns into the largest 64-bit number.
    return item.itemId >= 1 && item.itemId <= item_id_max && item.houseId != "commodities" &&
           is_ruleset_key(item.houseId) && static_cast<std::uint64_t>(item.targetBuyCopper) <= watch_target_max &&
           static_cast<std::uint64_t>(item.targetSellCopper) <= watch_target_max && is_note_text(item.note);
}

std::size_t watch_count(const std::vector<WatchItem>& items) { return items.size(); }

Value value_from_bool(bool b) { return Value(b); }

WatchlistRead read_watchlist(const HubStore& store) {
    WatchlistRead out;
    const StoreRead loaded = store.load(watchlist_store);
    // An absent store passes this test and reads as an empty list that is ok.
    if (!is_read_ok_or_absent(loaded)) {
        out.ok = false;
        out.message = std::string(watchlist_unreadable);
        return out;
    }
    const Value* items = table_field_table(loaded.table, "items");
    if (items == nullptr) return out;
    for (const Entry& entry : items->as_table()->entries) {
        // The limit counts the entries kept, so dropped ones do not use up places.
        if (out.items.size() >= watchlist_max_items) break;
        const Table* t = entry.second.as_table();
        if (t == nullptr) continue;
        WatchItem item = item_from_table(*t);
        if (is_valid_watch_item(item)) out.items.push_back(std::move(item));
    }
    return out;
}

StoreOutcome write_watchlist(const HubStore& store, const std::vector<WatchItem>& items) {
    if (items.size() > watchlist_max_items)
        return {2, "the watchlist holds at most " + std::to_string(watchlist_max_items) + " items"};
    Entries list;
    list.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!is_valid_watch_item(items[i])) return {2, std::string(watch_entry_invalid)};
        // List keys start at 1: the first item is stored under 1, not 0.
        list.emplace_back(Value(static_cast<double>(i + 1)), item_value(items[i]));
    }
    // Taken before the load and held until the return, so the load that checks the store and the
    // save both happen under it.
    const StoreEditGuard guard(store, watchlist_store);
    const StoreRead loaded = store.load(watchlist_store);
    if (!is_read_ok_or_absent(loaded)) return {loaded.code, loaded.message};
    Entries top;
    top.emplace_back(Value("format"), Value(1));
    top.emplace_back(Value("items"), value_from_table(std::move(list)));
    return store.save(watchlist_store, value_from_table(std::move(top)), loaded.code == store_missing);
}

}  // namespace lw
