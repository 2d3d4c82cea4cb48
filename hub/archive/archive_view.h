#pragma once

// What the sessions and deaths page shows of the archive: a headline with the counts, the rows of
// both stores (newest first), the texts of one death or session, and the outcome of "Look again".
// Everything here runs on the GUI thread and keeps no state: each call reads the stores again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"
#include "core/value/value.h"
#include "hub/archive/archive.h"
#include "hub/archive/archive_import.h"

namespace hub {

struct ArchiveRow {
    std::string when;     // local "YYYY-MM-DD hh:mm" of the death or the session's start, or empty
    std::string who;      // the character's label, or "Whole account"
    std::string game;     // "Classic Era", "WoW Forever", or the entry's flavour text
    std::string details;  // the death or session text
    std::string since;    // when the archive first took the entry in

    bool operator==(const ArchiveRow&) const = default;
};

struct ArchiveView {
    bool ok = false;  // both stores were readable
    lw::TextBlock text;
    std::vector<ArchiveRow> deaths;
    std::vector<ArchiveRow> sessions;
};

struct ArchiveLookOutcome {
    bool ok = false;
    lw::TextBlock text;
    int changed = 0;  // above 0: a saved file changed since the last look
    int deaths_added = 0;
    int sessions_added = 0;
    int updated = 0;
};

// Writes one journal line (kind, result, text); true when it was written.
using JournalAdd = std::function<bool(std::string_view kind, std::string_view result, std::string_view text)>;

// The page: `data_folder` is the Hub's (empty when it could not be found).
ArchiveView archive_page_view(const std::string& data_folder, const DeathSessionArchive& archive);

// "Look again" over the flavours of the Hub's last game scan, in scan order.
ArchiveLookOutcome archive_look_again(const std::string& data_folder, ArchiveImporter& importer,
                                      const std::vector<lw::WowFlavor>& flavours, const JournalAdd& add_journal);

// The rows of one store in display order; false when the store cannot be read.
bool archive_rows(const DeathSessionArchive& archive, int kind, std::vector<ArchiveRow>& rows);
// One row; `time` (when given) receives the time it sorts by, 0 when it has none.
ArchiveRow archive_row(const ArchiveEntry& entry, double* time = nullptr);

lw::TextBlock archive_import_text(const ArchiveImportResult& result);

std::string death_row_text(const lw::Table& record);
std::string session_details_text(const lw::Table& record);
// "key value" pairs of the record's plain entries, for records no other text understands.
std::string archive_record_details(const lw::Table& record);
// "1 death", "0 deaths"; the number as the C-locale "%.0f" gives it, and the singular only for 1.
std::string count_text_real(double x, std::string_view singular, std::string_view plural);

}  // namespace hub
