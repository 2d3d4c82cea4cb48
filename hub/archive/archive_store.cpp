/*
 * Converts an archive store between its saved Lua-style table and the ArchiveStore in memory.
 * Loading goes from load_archive through read_store to read_entry, and the first refusal from
 * either rejects the whole store. Beside each parsed entry the loader keeps its raw table at the
 * same index, and it keeps unknown top-level keys too, so save_archive can write back fields this
 * code does not know. Callers set the kind first, and code that reorders or removes entries must
 * do the same to entry_tables.
 */
#include "hub/archive/archive_store.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace hub {
namespace {

// Entries of a stored list that must be a plain list of tables, in ascending key order; none when
// an entry has another key or value. The keys need not run from 1: a hand-edited or older file
// with gaps still reads in its order.
std::optional<std::vector<const lw::Entry*>> plain_list(const lw::Table& list) {
    // These point into `list`, so the result is usable only while that table lives and is not
    // modified.
    std::vector<const lw::Entry*> items;
    items.reserve(list.entries.size());
    for (const lw::Entry& entry : list.entries) {
        if (!entry.first.is_number() || !entry.second.is_table()) return std::nullopt;
        items.push_back(&entry);
    }
    // Table order need not be key order: keys stored as 1, 7, 4 come back as 1, 4, 7.
    std::stable_sort(items.begin(), items.end(), [](const lw::Entry* a, const lw::Entry* b) {
        return a->first.as_number() < b->first.as_number();
    });
    return items;
}

// The refusal of one entry table, or empty when it reads.
std::string read_entry(const lw::Table& table, int kind, ArchiveEntry& entry) {
    // The record is the one required field. It is checked first, before `entry` is touched.
    const lw::Value* record = lw::table_get(table, "record");
    if (record == nullptr || !record->is_table()) return "an archive entry has no record";
    entry.kind = kind;
    entry.character.flavor = table_string(table, "flavor");
    entry.character.account = table_string(table, "account");
    entry.character.realm = table_string(table, "realm");
    entry.character.name = table_string(table, "character");
    entry.group = table_string(table, "group");
    entry.id = table_string(table, "id");
    entry.firstSeen = table_string(table, "firstSeen");
    entry.lastSeen = table_string(table, "lastSeen");
    entry.record = *record;
    const lw::Value* previous = lw::table_get(table, "previous");
    // No earlier copies is the normal state of an entry that has not been updated, so a missing
    // key is accepted while a wrong type is refused.
    if (previous == nullptr) return {};
    if (!previous->is_table()) return "an archive entry's earlier copies are not a list";
    const auto versions = plain_list(*previous->as_table());
    if (!versions) return "an archive entry's earlier copies are not a plain list";
    for (const lw::Entry* version : *versions)
        entry.previous.push_back(version->second);
    return {};
}

// The refusal of a stored table, or empty when it reads.
std::string read_store(const lw::Table& top, ArchiveStore& store) {
    // A missing version is accepted, as is any number up to 1. Raise this limit together with the
    // number save_archive writes, or the program would refuse its own files.
    if (const lw::Value* version = lw::table_get(top, "version")) {
        // Only a newer Hub writes a higher version, and it may mean something this one would lose.
        if (!version->is_number() || version->as_number() > 1) return "the archive was written by a newer Corvane Hub";
    }
    const lw::Value* entries = nullptr;
    for (const lw::Entry& entry : top.entries) {
        if (entry.first.is_string() && entry.first.as_string() == "entries") {
            entries = &entry.second;
        } else {
            // "version" and "kind" land here as well, and save_archive later overwrites them in
            // place. "entries" is kept out because it is rebuilt from the parsed entries.
            store.other_keys.push_back(entry);
        }
    }
    // A table without entries is a valid, empty archive.
    if (entries == nullptr) return {};
    if (!entries->is_table()) return "the archive's entries are not a list";
    const auto items = plain_list(*entries->as_table());
    if (!items) return "the archive's entries are not a plain list";
    for (const lw::Entry* item : *items) {
        const lw::Table& table = *item->second.as_table();
        ArchiveEntry entry;
        std::string refusal = read_entry(table, store.kind, entry);
        if (!refusal.empty()) return refusal;
        store.entries.push_back(std::move(entry));
        // Pushed right after its entry, which keeps the two vectors in step; the raw pairs hold
        // whatever fields read_entry did not pick up.
        store.entry_tables.push_back(table.entries);
    }
    return {};
}

// An empty text is not written: no empty key is added to a new entry, and a value already in the
// stored table stays as it is.
void set_text(lw::Table& table, std::string_view key, const std::string& text) {
    if (!text.empty()) lw::table_set(table, lw::Value(key), lw::Value(text));
}

}  // namespace

bool load_archive(ArchiveStore& store, const lw::HubStore& hub_store) {
    const lw::StoreRead read = hub_store.load(archive_store_name(store.kind));
    store.code = read.code;
    store.message = read.message;
    // Cleared before the result is judged, so a store object used twice cannot mix old entries
    // with new ones or show old ones after a failed read.
    store.entries.clear();
    store.entry_tables.clear();
    store.other_keys.clear();
    // The reader's own code and message are already in the store, so a failed read passes them on
    // unchanged.
    if (read.code != lw::store_read_ok && read.code != lw::store_missing) return false;
    const lw::Table* top = read.table.as_table();
    if (top == nullptr) return true;
    const std::string refusal = read_store(*top, store);
    if (refusal.empty()) return true;
    // The read itself succeeded, so the code set above must be replaced. Entries parsed before the
    // bad one are dropped, since a partial list could be mistaken for the whole archive.
    store.code = 3;
    store.message = refusal;
    store.entries.clear();
    store.entry_tables.clear();
    return false;
}

lw::Value archive_entry_table(const ArchiveEntry& entry, const lw::Entries& stored) {
    // Starts from a copy, so the caller's stored table is unchanged and its unknown fields are
    // carried into the result.
    lw::Value value = lw::value_from_table(lw::Entries(stored));
    lw::Table& table = *value.as_table();
    set_text(table, "flavor", entry.character.flavor);
    set_text(table, "account", entry.character.account);
    set_text(table, "realm", entry.character.realm);
    set_text(table, "character", entry.character.name);
    set_text(table, "group", entry.group);
    set_text(table, "id", entry.id);
    set_text(table, "firstSeen", entry.firstSeen);
    set_text(table, "lastSeen", entry.lastSeen);
    lw::table_set(table, lw::Value("record"), entry.record);
    if (!entry.previous.empty()) {
        lw::Entries versions;
        versions.reserve(entry.previous.size());
        for (std::size_t i = 0; i < entry.previous.size(); ++i) {
            // Lua lists count from 1, so the copies at index 0 and 1 get the keys 1 and 2.
            versions.emplace_back(lw::Value(static_cast<double>(i + 1)), entry.previous[i]);
        }
        lw::table_set(table, lw::Value("previous"), lw::value_from_table(std::move(versions)));
    }
    return value;
}

lw::StoreOutcome save_archive(const ArchiveStore& store, const lw::HubStore& hub_store) {
    static const lw::Entries no_stored_table;
    lw::Entries entries;
    entries.reserve(store.entries.size());
    for (std::size_t i = 0; i < store.entries.size(); ++i) {
        // An entry past the end of entry_tables has no raw table and starts from an empty one.
        const lw::Entries& stored = i < store.entry_tables.size() ? store.entry_tables[i] : no_stored_table;
        // Keys are numbered anew from the position, which closes gaps: entries loaded under 1, 4
        // and 7 are saved as 1, 2 and 3.
        entries.emplace_back(lw::Value(static_cast<double>(i + 1)), archive_entry_table(store.entries[i], stored));
    }
    lw::Value top = lw::value_from_table(lw::Entries(store.other_keys));
    lw::Table& table = *top.as_table();
    lw::table_set(table, lw::Value("version"), lw::Value(1.0));
    lw::table_set(table, lw::Value("kind"), lw::Value(store.kind == archive_kind_sessions ? "sessions" : "deaths"));
    // Set last, after the other keys, so a stored "entries" never keeps an earlier place.
    lw::table_set(table, lw::Value("entries"), lw::value_from_table(std::move(entries)));
    // The last argument is true only when the load found no file, so a first save cannot replace
    // an archive that appeared since.
    return hub_store.save(archive_store_name(store.kind), top, store.code == lw::store_missing);
}

std::vector<ArchiveEntry> list_archive(const DeathSessionArchive& archive, int kind, int* code) {
    ArchiveStore store;
    store.kind = kind;
    bool ok = false;
    if (archive.store != nullptr) {
        ok = load_archive(store, *archive.store);
    } else {
        store.code = 2;
    }
    // Handed out before the early return, because an empty result alone does not tell an empty
    // archive from an unreadable one.
    if (code != nullptr) *code = store.code;
    if (!ok) return {};
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(store.entries);
}

}  // namespace hub
