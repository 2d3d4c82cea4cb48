#pragma once

// The Backups page's journal: one row per line of what Corvane Hub has done, newest first, its
// details in the last column, fitted to the room as every TextTable is.

#include <vector>

#include "core/store/journal.h"
#include "ui/window/pages/text_table.h"

namespace hubui {

class JournalTable final : public TextTable {
public:
    // Four columns "When", "What", "Result", "Details".
    explicit JournalTable(QWidget* parent = nullptr);

    // Shows the entries, given oldest first as the journal keeps them, newest in row 0, and at
    // most the journal's 2000 newest. Entries equal to those shown already are not shown again
    // (false): the table keeps its place and its selection.
    bool show_entries(const std::vector<lw::JournalEntry>& entries);
};

}  // namespace hubui
