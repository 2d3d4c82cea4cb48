#pragma once

// The program's own record of what it changed and what its passes did: "journal.log" in the data
// folder, one line per event (stamp, kind, result word, sentence, separated by tabs), oldest first.
// It keeps the newest `limit` lines and is always rewritten whole through a temporary file of its
// own and a rename, so a reader never sees half a journal. It uses the store's folder check, so it
// is never written into a game install.
//
// Adds must not overlap: each reads the old journal and renames a new one over it, so of two adds
// at once the later rename would drop the other's line. The window and the background instance
// both add lines, so each add holds the guard of the name "journal" (StoreEditGuard), in the
// program and between programs.

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/clock.h"
#include "core/store/hub_store.h"

namespace lw {

inline constexpr std::string_view journal_file_name = "journal.log";
// What the Hub passes as the limit.
inline constexpr int journal_hub_limit = 2000;

struct Journal {
    const HubStore* store = nullptr;  // the file system and the data folder; not owned
    IClock* clock = nullptr;          // stamps new lines; not owned
    int limit = journal_hub_limit;    // the most lines kept; 0 or less keeps every line
};

struct JournalEntry {
    std::string stamp;   // When: "YYYY-MM-DD_hh-mm-ss"
    std::string kind;    // What: "snapshot", "restore", "install", ...
    std::string result;  // Result: "ok" or a code name such as "wow-running"
    std::string text;    // Details: one sentence

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// True when the new journal is in place. A journal that exists but cannot be read is never
// replaced: every add fails until it can be read again.
bool journal_add(const Journal& journal, std::string_view kind, std::string_view result, std::string_view text);

// Every line in file order; empty when the journal is missing, unreadable or in an unsafe folder.
std::vector<JournalEntry> journal_read(const Journal& journal);

}  // namespace lw
