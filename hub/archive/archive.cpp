/*
 * Collects records from saved tables and merges them into an archive store that only gains
 * entries. Paths lead to a list, the collector flattens it into records with a group, and the
 * merge decides for each whether it is new, changed or already known. A record with an id is
 * matched by that id together with its character and group; one without is matched by its contents
 * and by how often they occur. The merge changes the store in memory and raises its changed flag,
 * leaving the saving to the caller.
 */
#include "hub/archive/archive.h"

#include <algorithm>
#include <unordered_map>

#include "core/luatext/lua_printer.h"
#include "core/text/number_text.h"

namespace hub {
namespace {

// The length in front makes joined parts unambiguous whatever bytes they hold: "a" and "bc" give
// "1:a2:bc", while "ab" and "c" give "2:ab1:c".
void append_counted(std::string& out, std::string_view bytes) {
    lw::append_integer(out, static_cast<std::int64_t>(bytes.size()));
    out += ':';
    out.append(bytes);
}

// Each kind starts with its own letter or brace, so the number 1 ("d1;") and the string "1"
// ("s1:1") differ.
void append_canonical(std::string& out, const lw::Value& value) {
    switch (value.kind()) {
        case lw::Kind::nil:
            out += 'n';
            return;
        case lw::Kind::boolean:
            out += value.as_bool() ? 't' : 'f';
            return;
        case lw::Kind::number:
            out += 'd';
            out += archive_number_text(value.as_number());
            out += ';';
            return;
        case lw::Kind::string:
            out += 's';
            append_counted(out, value.as_string());
            return;
        case lw::Kind::table: {
            std::vector<std::string> texts;
            texts.reserve(value.as_table()->entries.size());
            for (const lw::Entry& entry : value.as_table()->entries) {
                std::string text;
                append_canonical(text, entry.first);
                text += '=';
                append_canonical(text, entry.second);
                texts.push_back(std::move(text));
            }
            // Sorting the finished entry texts removes the influence of table order. A table with
            // b = 1 and a = 2 gives "{8:s1:a=d2;8:s1:b=d1;}" whichever entry came first.
            std::sort(texts.begin(), texts.end());
            out += '{';
            for (const std::string& text : texts)
                append_counted(out, text);
            out += '}';
            return;
        }
    }
}

// This is the test that separates a record from a mere container. An empty table, or one holding
// only tables, is not a record.
bool holds_a_plain_value(const lw::Table& table) {
    return std::any_of(table.entries.begin(), table.entries.end(),
                       [](const lw::Entry& entry) { return !entry.second.is_table(); });
}

// The number 17 and the string "17" give the same id. Other kinds give an empty text, which sends
// the record down the path for records without an id.
std::string id_text(const lw::Value& value) {
    if (value.is_string()) return value.to_string();
    if (value.is_number()) return archive_number_text(value.as_number());
    return {};
}

std::string record_id(const lw::Value& record, std::string_view fallback_key) {
    const lw::Table* table = record.as_table();
    if (table == nullptr) return {};
    // An "id" that is present decides alone: if it is of an unusable kind the result is empty, and
    // the fallback key is not consulted.
    if (const lw::Value* id = lw::table_get(*table, "id")) return id_text(*id);
    if (fallback_key.empty()) return {};
    const lw::Value* fallback = lw::table_get(*table, fallback_key);
    return fallback != nullptr ? id_text(*fallback) : std::string();
}

bool holds_version(const std::vector<lw::Value>& versions, const lw::Value& record) {
    return std::any_of(versions.begin(), versions.end(),
                       [&record](const lw::Value& version) { return lw::values_equal(version, record); });
}

}  // namespace

std::string_view archive_store_name(int kind) {
    return kind == archive_kind_sessions ? "archive-sessions" : "archive-deaths";
}

std::string archive_number_text(double x) {
    std::string out;
    lw::print_number(out, x);
    return out;
}

// The record's own id is not part of this text, so the merge has to compare it separately.
std::string archive_identity_text(const ArchiveEntry& entry) {
    std::string out;
    const lw::CharacterId& who = entry.character;
    for (const std::string* part : {&who.flavor, &who.account, &who.realm, &who.name, &entry.group}) {
        append_counted(out, *part);
    }
    return out;
}

std::string canonical_value_text(const lw::Value& value) {
    std::string out;
    append_canonical(out, value);
    return out;
}

// For "deathLog.list" the first round steps into "deathLog" and the second into "list". Every step
// must land on a table, which is what lets the next round look inside it. An empty part, as from a
// leading, doubled or trailing dot, gives null.
const lw::Value* table_at_path(const lw::Value& table, std::string_view path) {
    if (path.empty() || !table.is_table()) return nullptr;
    const lw::Value* at = &table;
    while (true) {
        const std::size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        if (part.empty()) return nullptr;
        at = lw::table_get(*at->as_table(), part);
        if (at == nullptr || !at->is_table()) return nullptr;
        if (dot == std::string_view::npos) return at;
        path.remove_prefix(dot + 1);
    }
}

// Order matters when one path lies inside another: "deathLog.list" must come before "deathLog",
// which would otherwise win and yield the outer table.
const lw::Value* first_table_at(const lw::Value& table, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (const lw::Value* found = table_at_path(table, path)) return found;
    }
    return nullptr;
}

std::string table_string(const lw::Table& table, std::string_view key) {
    const lw::Value* value = lw::table_get(table, key);
    return value != nullptr && value->is_string() ? value->to_string() : std::string();
}

void collect_archive_records(const lw::Value& table, const std::string& prefix, int depth, int max_depth,
                             std::vector<FoundRecord>& out) {
    const lw::Table* entries = table.as_table();
    if (entries == nullptr) return;
    for (const lw::Entry& entry : entries->entries) {
        const lw::Table* child = entry.second.as_table();
        if (child == nullptr) continue;
        // A record's inner tables belong to it and are not searched. Its group is the prefix
        // without its own key, so a record that moves to another index in a trimmed list keeps its
        // identity.
        if (holds_a_plain_value(*child)) {
            out.push_back(FoundRecord{prefix, entry.second});
            continue;
        }
        if (depth >= max_depth) continue;
        std::string key_text =
            entry.first.is_string() ? entry.first.to_string() : archive_number_text(entry.first.as_number());
        // With an empty prefix, a record two containers down, under "a" and then "b", gets the
        // group "a/b".
        collect_archive_records(entry.second, prefix.empty() ? key_text : prefix + "/" + key_text, depth + 1, max_depth,
                                out);
    }
}

// Entries, their stored tables and the identity texts are parallel lists: the same index must mean
// the same entry in all three. New entries join them at once, so a later record in the same call
// can match one added earlier.
ArchiveMergeCounts merge_archive_entries(ArchiveStore& store, const std::vector<FoundRecord>& found,
                                         const ArchiveEntry& templ, const std::string& stamp,
                                         std::string_view id_fallback_key) {
    ArchiveMergeCounts counts;
    // Identity texts of the stored entries, kept in step with the entries as they grow.
    std::vector<std::string> identities;
    identities.reserve(store.entries.size() + found.size());
    for (const ArchiveEntry& entry : store.entries)
        identities.push_back(archive_identity_text(entry));

    // Records without an id are told apart only by their contents, and a list may hold the same
    // record twice (two deaths in one place at one level). Counting occurrences against what the
    // archive held before this call keeps both, and reading the same list again adds neither.
    struct Occurrences {
        std::size_t stored = 0;
        std::size_t seen = 0;
    };
    std::unordered_map<std::string, Occurrences> without_id;

    // The only place that grows the three lists, which keeps them in step. The empty table marks
    // the entry as new.
    const auto append = [&](ArchiveEntry&& entry, std::string identity) {
        entry.firstSeen = stamp;
        store.entries.push_back(std::move(entry));
        store.entry_tables.emplace_back();
        identities.push_back(std::move(identity));
        ++counts.added;
    };

    for (const FoundRecord& item : found) {
        ArchiveEntry entry;
        entry.kind = store.kind;
        entry.character = templ.character;
        entry.group = item.group;
        entry.record = item.record;
        entry.id = record_id(item.record, id_fallback_key);
        std::string identity = archive_identity_text(entry);

        if (!entry.id.empty()) {
            std::size_t at = 0;
            // Both must match, since the same id may occur under another character or in another
            // group.
            while (at < store.entries.size() && (store.entries[at].id != entry.id || identities[at] != identity)) {
                ++at;
            }
            if (at == store.entries.size()) {
                append(std::move(entry), std::move(identity));
                continue;
            }
            ArchiveEntry& stored = store.entries[at];
            // An unchanged record touches neither the stamp nor the counts, so reading the same
            // list again does not mark the store as changed.
            if (lw::values_equal(stored.record, entry.record)) continue;
            // The old record must be kept before it is overwritten. If a record goes from A to B,
            // back to A and to B again, `previous` becomes A, then A and B, and then stays so
            // because A is already there.
            if (!holds_version(stored.previous, stored.record)) stored.previous.push_back(stored.record);
            stored.record = entry.record;
            stored.lastSeen = stamp;
            ++counts.updated;
            continue;
        }

        std::string key = identity + "|" + canonical_value_text(entry.record);
        auto [slot, first_time] = without_id.try_emplace(std::move(key));
        // Stored copies are counted at the first sight of these contents, before this call can
        // append any. Counting again later would include the new copies and hide further repeats.
        if (first_time) {
            for (std::size_t i = 0; i < store.entries.size(); ++i) {
                const ArchiveEntry& stored = store.entries[i];
                if (stored.id.empty() && identities[i] == identity && lw::values_equal(stored.record, entry.record)) {
                    ++slot->second.stored;
                }
            }
        }
        // With one copy stored and three in the list, the first is taken as the stored one and the
        // other two are added. On the next reading three are stored, and none is added.
        if (++slot->second.seen > slot->second.stored) append(std::move(entry), std::move(identity));
    }
    // The flag is only ever raised here, so a change noted before this call is not lost when this
    // merge finds nothing new.
    if (counts.added > 0 || counts.updated > 0) store.changed = true;
    return counts;
}

}  // namespace hub
