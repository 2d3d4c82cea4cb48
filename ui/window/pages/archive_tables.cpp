/*
 * Ties the archive's model to the general TextTable, so that the page hands over archive rows and
 * does not deal with cells.
 */
#include "ui/window/pages/archive_tables.h"

#include "ui/window/pages/archive_table_model.h"

namespace hubui {

// The cast relies on text_model() giving back the model made here.
ArchiveTable::ArchiveTable(QWidget* parent)
    : TextTable(new ArchiveTableModel, parent), model_(static_cast<ArchiveTableModel*>(text_model())) {}

bool ArchiveTable::show_rows(const std::vector<hub::ArchiveRow>& rows) { return model_->set_rows(rows); }

ArchiveTable* make_archive_table(QWidget* parent) { return new ArchiveTable(parent); }

bool fill_sessions_table(ArchiveTable* table, std::vector<hub::ArchiveRow> rows) { return table->show_rows(rows); }

}  // namespace hubui
