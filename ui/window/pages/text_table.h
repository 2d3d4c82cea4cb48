#pragma once

// A read-only table of four text columns whose last column, the text, takes the width the others
// leave: the "Sessions and deaths" tables and the Backups page's journal.
//
// Such a table holds thousands of rows. Sizing every row to its wrapped text lays out every text
// of the table again at each change of the table's width, and that is what froze the window for
// seconds; so every row has the height of two lines of text, a longer text ends in an ellipsis,
// and its tool tip gives it whole. The first three columns take the width of their widest text,
// measured once per refill of the model; the text column takes what is left, and the table never
// scrolls sideways. Where that would leave the text column narrower than readable_column_width (a
// window at its narrowest), the first three columns give up room, down to what their texts need in
// two lines, and every row gets a third line for the narrower text.

#include <QString>
#include <QTableView>

#include <array>

namespace hubui {

class TextTableModel;

class TextTable : public QTableView {
public:
    // The lines of text every row has room for, and in a table too narrow for a readable text
    // column.
    static constexpr int text_lines = 2;
    static constexpr int narrow_text_lines = 3;

    // Shows the model, which becomes the table's child; whole rows selected; the text column
    // stretches and wraps; no sideways scroll bar. Every reset of the model measures the columns
    // again.
    explicit TextTable(TextTableModel* model, QWidget* parent = nullptr);

    TextTableModel* text_model() const { return model_; }
    // The lines every row has room for now: text_lines, or narrow_text_lines while the text column
    // is narrower than readable_column_width.
    int shown_lines() const { return lines_; }
    // The height every row gets: shown_lines lines of the table's font, with the item's padding.
    int row_height() const;
    // True when the cell's text needs more room than the cell has, so that it shows cut short.
    bool text_is_cut(const QModelIndex& index) const;
    // The cell's tool tip: the row's own tip, and before it the whole text when the cell shows it
    // cut short; empty when there is neither.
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

    TextTableModel* model_ = nullptr;
    std::array<int, measured_columns> full_{};
    std::array<int, measured_columns> wrapped_{};
    int lines_ = text_lines;
};

}  // namespace hubui
