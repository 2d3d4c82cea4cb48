#pragma once

// The rows of one table of the "Sessions and deaths" page as an item model: four read-only columns
// "When", "Who", "Game", "What", one row per archived death or session, in the archive view's
// order. The archive grows for years; a table item per cell, each one announced to the view on its
// own, made a refill of a few thousand rows take minutes, so the rows are kept here whole and
// handed to the view in one reset.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

#include "hub/archive/archive_view.h"

namespace hubui {

class ArchiveTableModel final : public QAbstractTableModel {
public:
    static constexpr int column_count = 4;

    explicit ArchiveTableModel(QObject* parent = nullptr);

    // Shows these rows in this order, in one reset. Rows equal to those shown already change
    // nothing and give false: the view keeps its place, its selection and its sizes.
    bool set_rows(std::vector<hub::ArchiveRow> rows);
    const std::vector<hub::ArchiveRow>& rows() const { return rows_; }
    // The text a cell shows.
    const QString& text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The cell's text; as its tool tip, when the row has an archived-since stamp, that stamp
    // (escaped: it comes from the archive file, and a tool tip that starts with a tag is rich text).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Shown {
        std::array<QString, column_count> cells;
        QString tip;
    };

    std::vector<hub::ArchiveRow> rows_;
    // The texts made once per refill; painting asks for them again and again.
    std::vector<Shown> shown_;
};

}  // namespace hubui
