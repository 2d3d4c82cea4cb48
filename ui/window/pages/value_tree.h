#pragma once

// The "Saved data" page's tree of what a saved file holds: a Name and a Value column.
//
// The tree gets a third of the page or less, and at the window's first size its Value column used
// to start beyond the tree's right edge, so values could only be read by scrolling sideways. The
// Name column now takes what the names shown need, but never so much that the Value column keeps
// less than half the tree, a readable width or what the values shown need, whichever is least;
// the Value column takes the rest. In the smallest window a column of short values thus leaves the
// room to names four or five tables deep, which would otherwise show only their ellipsis. A name or value
// that still does not fit ends in an ellipsis, and its tool tip gives it whole. Once the user has
// sized the Name column by hand, it keeps that width.

#include <QString>
#include <QTreeWidget>

#include <vector>

#include "hub/account/saved_view.h"

class QModelIndex;

namespace hubui {

class ValueTree final : public QTreeWidget {
public:
    // The Name column's width until the tree is first shown.
    static constexpr int name_column_width = 280;
    // What the Value column keeps of a wide tree at least: a count, a number or the start of a text.
    static constexpr int readable_value_width = 160;
    // The least either column gets.
    static constexpr int least_column_width = 48;

    explicit ValueTree(QWidget* parent = nullptr);

    // Shows these tables, each an expanded top-level item with its entries below it, in place of
    // what the tree showed.
    void show_tables(const std::vector<hub::SavedTableTree>& tables);

    // True when the cell shows its text cut short.
    bool text_is_cut(const QModelIndex& index) const;
    // The cell's whole text when it shows it cut short; empty otherwise.
    QString tool_tip(const QModelIndex& index) const;
    // The width the names shown now need, their indentation included, and the values.
    int names_width() const;
    int values_width() const;
    // The Name column's width for a tree whose items have `room` pixels, whose names need `names`
    // pixels and whose values `values`: what the names need, while the Value column keeps half the
    // room, readable_value_width or what the values need, whichever is least.
    static int fitted_name_width(int room, int names, int values);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Once per turn of the event loop, however many items were expanded or sizes changed.
    void fit_soon();
    void fit_columns();

    bool sized_by_user_ = false;
    bool fitting_ = false;
    bool fit_pending_ = false;
};

}  // namespace hubui
