#pragma once

// The two tables of the "Sessions and deaths" page: one row per archived death or session.
//
// The archive only grows, and a player's holds thousands of rows. Sizing every row to its wrapped
// text lays out every text of the table again at each change of the table's width, and that is
// what froze the window for seconds; so every row has the height of two lines of text, a longer
// text ends in an ellipsis, and its tool tip gives it whole. The first three columns take the width
// of their widest text, measured once per refill.

#include <QString>
#include <QTableView>

#include <vector>

#include "hub/archive/archive_view.h"

namespace hubui {

class ArchiveTableModel;

class ArchiveTable final : public QTableView {
public:
    // The lines of text every row has room for.
    static constexpr int text_lines = 2;

    // Four read-only columns "When", "Who", "Game", "What"; whole rows selected; the text column
    // stretches and wraps, and is never narrower than readable_column_width (the table's minimum
    // width grows with the other columns instead).
    explicit ArchiveTable(QWidget* parent = nullptr);

    ArchiveTableModel* archive_model() const { return model_; }
    // Shows the rows; rows equal to those shown already are not shown again (false).
    bool show_rows(std::vector<hub::ArchiveRow> rows);
    // The height every row gets: text_lines lines of the table's font, with the item's padding.
    int row_height() const;
    // True when the cell's text needs more room than the cell has, so that it shows cut short.
    bool text_is_cut(const QModelIndex& index) const;
    // The cell's tool tip: the row's archived-since line, and before it the whole text when the
    // cell shows it cut short; empty when there is neither.
    QString tool_tip(const QModelIndex& index) const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The rows' height, after a change of font or style.
    void fit_rows();
    // The first three columns to their widest text.
    void fit_columns();

    ArchiveTableModel* model_ = nullptr;
};

// The page's table, made with the parent given.
ArchiveTable* make_archive_table(QWidget* parent = nullptr);

// Row i of the table becomes row i of `rows`, in that order. A row without a saved time shows
// "(no time saved)"; a row with an archived-since stamp carries it as every cell's tool tip.
// Gives false, and leaves the table alone, when the table shows these rows already.
bool fill_sessions_table(ArchiveTable* table, std::vector<hub::ArchiveRow> rows);

}  // namespace hubui
