#pragma once

// The rows of a read-only table of four text columns as an item model: the "Sessions and deaths"
// tables and the Backups page's journal. Such a table holds thousands of rows; a table item per
// cell, each one announced to the view on its own, made a refill of a few thousand rows take
// minutes, so the rows are kept here whole and handed to the view in one reset.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace hubui {

struct TextTableRow {
    std::array<QString, 4> cells;
    // Every cell's tool tip, rich text; empty for none.
    QString tip;

    friend bool operator==(const TextTableRow&, const TextTableRow&) = default;
};

class TextTableModel : public QAbstractTableModel {
public:
    static constexpr int column_count = 4;

    TextTableModel(std::array<QString, column_count> headings, QObject* parent = nullptr);

    // Shows these rows in this order, in one reset. Rows equal to those shown already change
    // nothing and give false: the view keeps its place, its selection and its sizes.
    bool set_rows(std::vector<TextTableRow> rows);
    // The text a cell shows.
    const QString& text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::array<QString, column_count> headings_;
    // The texts made once per refill; painting asks for them again and again.
    std::vector<TextTableRow> rows_;
};

}  // namespace hubui
