#pragma once

// The small pieces the muster page draws its tables with: a cell that sorts by a number, a cell
// painter that draws a thin share bar under a cell's text, the colours of game classes and item
// qualities, and the one set-up every muster table shares.

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

#include <optional>
#include <string_view>

class QTableWidget;

namespace hubui::mus {

// The item data roles of the muster tables.
inline constexpr int character_index_role = Qt::UserRole + 1;  // position in MusterData::characters
inline constexpr int share_role = Qt::UserRole + 2;            // 0..1, negative for no bar

// A list cell with an optional number. Two cells with numbers sort by them whatever their texts
// say ("—" for a value never saved carries -1), so Gold sorts by copper; otherwise the texts
// decide without regard to letter case.
class SortItem : public QTableWidgetItem {
public:
    explicit SortItem(const QString& text);
    SortItem(const QString& text, double number);
    ~SortItem() override;

    bool operator<(const QTableWidgetItem& other) const override;

    bool has_number() const { return has_number_; }
    double number() const { return number_; }
    // For a sort by something the cell does not show (the order the rows were filled in).
    void set_number(double number) {
        number_ = number;
        has_number_ = true;
    }
    void clear_number() { has_number_ = false; }

private:
    double number_ = 0;
    bool has_number_ = false;
};

// The ordinary cell painting, then a 3 px track along the cell's bottom, filled as far as the
// cell's share reaches (a skill's rank of its maximum, a reputation's progress).
class ShareDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~ShareDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The game's colour of a class token ("MAGE"); the theme's text colour for any other token.
QColor class_color(std::string_view class_token);

// The game's colour of an item quality: 0 grey, 2 green, 3 blue, 4 purple, 5 and above orange.
// Common items (1) and unknown qualities keep the table's own text colour.
std::optional<QColor> item_quality_color(int quality);

// Read-only, one whole row selected at a time, alternating rows without a grid, 26 px rows, and
// a header aligned left that does not light up with the selection.
void setup_muster_table(QTableWidget* table);

}  // namespace hubui::mus
