#pragma once

// The read-only table of the professions page. It never scrolls by itself: it grows to show every
// row, with each row as high as its longest wrapped text, and the page scrolls as a whole.

#include <QTableWidget>

class QResizeEvent;

namespace hubui::prof {

class FitTable;

// Sets the rows' heights and the table's fixed height from its texts and column widths. Rows are
// at least 32 px; a cell's text counts only in a column that does not size itself to its contents.
void fit_table_height(FitTable& table);

class FitTable : public QTableWidget {
    Q_OBJECT

public:
    explicit FitTable(QWidget* parent = nullptr);
    ~FitTable() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void fit_table_height(FitTable& table);

    // Set while a fit runs: the height it fixes must not start another fit.
    bool fitting_ = false;
    // A fit is queued for the next pass of the event loop; further section changes wait for it.
    bool fit_pending_ = false;
};

}  // namespace hubui::prof
