#pragma once

// The two tables of the "Sessions and deaths" page: one row per archived death or session.
//
// The archive only grows, and a player's holds thousands of rows. Sizing every row to its wrapped
// text lays out every text of the table again at each change of the table's width, and that is
// what froze the window for seconds; so every row has the height of two lines of text, a longer
// text ends in an ellipsis, and its tool tip gives it whole. The first three columns take the width
// of their widest text, measured once per refill; the text column takes what is left, and the
// table never scrolls sideways. Where that would leave the text column narrower than
// readable_column_width (a window at its narrowest), the first three columns give up room, down to
// what their texts need in two lines, and every row gets a third line for the narrower text.

#include <QString>
#include <QTableView>

#include <array>
#include <vector>

#include "hub/archive/archive_view.h"

namespace hubui {

class ArchiveTableModel;

class ArchiveTable final : public QTableView {
public:
    // The lines of text every row has room for, and in a table too narrow for a readable text
    // column.
    static constexpr int text_lines = 2;
    static constexpr int narrow_text_lines = 3;

    // Four read-only columns "When", "Who", "Game", "What"; whole rows selected; the text column
    // stretches and wraps; no sideways scroll bar.
    explicit ArchiveTable(QWidget* parent = nullptr);

    ArchiveTableModel* archive_model() const { return model_; }
    // Shows the rows; rows equal to those shown already are not shown again (false).
    bool show_rows(std::vector<hub::ArchiveRow> rows);
    // The lines every row has room for now: text_lines, or narrow_text_lines while the text column
    // is narrower than readable_column_width.
    int shown_lines() const { return lines_; }
    // The height every row gets: shown_lines lines of the table's font, with the item's padding.
    int row_height() const;
    // True when the cell's text needs more room than the cell has, so that it shows cut short.
    bool text_is_cut(const QModelIndex& index) const;
    // The cell's tool tip: the row's archived-since line, and before it the whole text when the
    // cell shows it cut short; empty when there is neither.
    QString tool_tip(const QModelIndex& index) const;
    // The width a first-three column has with room to spare (its widest text on one line), and the
    // least it is given (its texts in two lines, broken at blanks); its heading fits in both.
    int full_width(int column) const;
    int wrapped_width(int column) const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The columns that are measured; the last one, the text, stretches.
    static constexpr int measured_columns = 3;

    // The rows' height, after a change of font or style.
    void fit_rows();
    // Measures the first three columns' texts again, then fits them to the room.
    void fit_columns();
    // The first three columns' widths for the room the table has now.
    void fit_to_room();

    ArchiveTableModel* model_ = nullptr;
    std::array<int, measured_columns> full_{};
    std::array<int, measured_columns> wrapped_{};
    int lines_ = text_lines;
};

// The page's table, made with the parent given.
ArchiveTable* make_archive_table(QWidget* parent = nullptr);

// Row i of the table becomes row i of `rows`, in that order. A row without a saved time shows
// "(no time saved)"; a row with an archived-since stamp carries it as every cell's tool tip.
// Gives false, and leaves the table alone, when the table shows these rows already.
bool fill_sessions_table(ArchiveTable* table, std::vector<hub::ArchiveRow> rows);

}  // namespace hubui
