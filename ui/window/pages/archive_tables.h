#pragma once

// The two tables of the "Sessions and deaths" page: one row per archived death or session, the
// text of each in the last column, fitted to the room as every TextTable is.

#include <vector>

#include "hub/archive/archive_view.h"
#include "ui/window/pages/text_table.h"

namespace hubui {

class ArchiveTableModel;

class ArchiveTable final : public TextTable {
public:
    // Four columns "When", "Who", "Game", "What".
    explicit ArchiveTable(QWidget* parent = nullptr);

    ArchiveTableModel* archive_model() const { return model_; }
    // Shows the rows; rows equal to those shown already are not shown again (false).
    bool show_rows(const std::vector<hub::ArchiveRow>& rows);

private:
    ArchiveTableModel* model_ = nullptr;
};

// The page's table, made with the parent given.
ArchiveTable* make_archive_table(QWidget* parent = nullptr);

// Row i of the table becomes row i of `rows`, in that order. A row without a saved time shows
// "(no time saved)"; a row with an archived-since stamp carries it as every cell's tool tip.
// Gives false, and leaves the table alone, when the table shows these rows already.
bool fill_sessions_table(ArchiveTable* table, std::vector<hub::ArchiveRow> rows);

}  // namespace hubui
