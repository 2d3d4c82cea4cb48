#pragma once

// The archive of deaths and sessions: a copy of every death (the suite's Death Log) and every
// play session (its Session Summary) that the Hub has ever seen in the suite's saved files. The
// suite trims its own lists; the archive only grows. Entries are added or brought up to date,
// never removed, and a record that changes keeps its earlier versions.
//
// This header holds the model and the merge of found records into one store; archive_store.h
// loads and saves the two stores, archive_import.h reads the saved files and notices changes.

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/clock.h"
#include "core/saved/character_id.h"
#include "core/store/hub_store.h"
#include "core/value/value.h"

namespace hub {

inline constexpr int archive_kind_deaths = 0;
inline constexpr int archive_kind_sessions = 1;

// The archive of the Hub: where it is kept and where the suite keeps its lists. Made once by the
// Hub on its own store and clock; the defaults are the suite's table layout.
struct DeathSessionArchive {
    lw::HubStore* store = nullptr;  // not owned
    lw::IClock* clock = nullptr;    // not owned
    // Dotted paths in the suite's saved table, tried in order; the first that holds a table wins.
    std::vector<std::string> death_tables{"deathLog.list", "deathLog", "deaths"};
    std::vector<std::string> session_tables{"sessionLog", "sessions", "sessionHistory"};
    std::vector<std::string> current_session_tables{"session"};
    // The running session has no "id" yet; its start time names it until it has one.
    std::string id_fallback_key = "start";
    int record_depth = 3;
};

// One archived death or session.
struct ArchiveEntry {
    int kind = archive_kind_deaths;   // in memory only
    lw::CharacterId character;        // realm and name empty for an account-wide file
    std::string group;                // where in the found list the record lay, keys joined with '/'
    std::string id;                   // the record's own identifier, or empty
    std::string firstSeen;            // clock stamp of the look that archived it
    std::string lastSeen;             // clock stamp of the last update; empty until then
    lw::Value record;                 // as the suite saved it
    std::vector<lw::Value> previous;  // earlier versions, oldest first, each once
};

// One archive store in memory, alive for one call.
struct ArchiveStore {
    int kind = archive_kind_deaths;
    // The store's load code (0 read, 1 no file yet, 2 bad name, 3 unreadable), or 3 when the
    // contents were refused.
    int code = 1;
    std::string message;
    std::vector<ArchiveEntry> entries;
    // Per entry, its table as stored (so unknown keys survive), or empty for a new entry.
    std::vector<lw::Entries> entry_tables;
    // Every top-level key of the stored table but "entries", in file order.
    lw::Entries other_keys;
    bool changed = false;
};

struct FoundRecord {
    std::string group;
    lw::Value record;  // a table
};

struct ArchiveMergeCounts {
    int added = 0;
    int updated = 0;
};

// "archive-deaths" or "archive-sessions".
std::string_view archive_store_name(int kind);

// Whole numbers below 1e15 as integers, others in 17 significant digits; never the user's locale.
std::string archive_number_text(double x);
// Flavor, account, realm, character and group, each as "<byte length>:<bytes>".
std::string archive_identity_text(const ArchiveEntry& entry);
// A text that is the same for equal values, whatever the order of their table entries.
std::string canonical_value_text(const lw::Value& value);

// The table at a dotted path of string keys, or null.
const lw::Value* table_at_path(const lw::Value& table, std::string_view path);
// The table of the first path that finds one, or null.
const lw::Value* first_table_at(const lw::Value& table, const std::vector<std::string>& paths);
// The string at a string key; empty when absent or not a string.
std::string table_string(const lw::Table& table, std::string_view key);

// Appends every table below `table` that holds a value other than a table (a record), going at
// most `max_depth` levels into tables of tables; the keys on the way make the record's group.
void collect_archive_records(const lw::Value& table, const std::string& prefix, int depth, int max_depth,
                             std::vector<FoundRecord>& out);

// Adds the found records that the store lacks and brings those with a known id up to date.
// `templ` gives the character; `stamp` marks what this call touched.
ArchiveMergeCounts merge_archive_entries(ArchiveStore& store, const std::vector<FoundRecord>& found,
                                         const ArchiveEntry& templ, const std::string& stamp,
                                         std::string_view id_fallback_key);

}  // namespace hub
