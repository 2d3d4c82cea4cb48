#pragma once

// The two tables of the "Sessions and deaths" page: one row per archived death or session.

#include <vector>

#include "hub/archive/archive_view.h"

class QTableWidget;
class QWidget;

namespace hubui {

// Four read-only columns "When", "Who", "Game", "What"; whole rows selected; the text column
// stretches and wraps, and is never narrower than readable_column_width (the table's minimum
// width grows with the other columns instead).
QTableWidget* make_archive_table(QWidget* parent = nullptr);

// Row i of the table becomes row i of `rows`, in that order. A row without a saved time shows
// "(no time saved)"; a row with an archived-since stamp carries it as every cell's tool tip.
void fill_sessions_table(QTableWidget* table, const std::vector<hub::ArchiveRow>& rows);

}  // namespace hubui
