#include "ui/window/pages/archive_tables.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include "ui/window/window_helpers.h"

namespace hubui {

QTableWidget* make_archive_table(QWidget* parent) {
    auto* table = new QTableWidget(0, 4, parent);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("When"), QStringLiteral("Who"), QStringLiteral("Game"), QStringLiteral("What")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setWordWrap(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    keep_column_readable(table, 3, readable_column_width);
    return table;
}

void fill_sessions_table(QTableWidget* table, const std::vector<hub::ArchiveRow>& rows) {
    // One repaint for the whole archive, not one per cell.
    table->setUpdatesEnabled(false);
    table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const hub::ArchiveRow& row = rows[i];
        const QString cells[4] = {
            row.when.empty() ? QStringLiteral("(no time saved)") : QString::fromStdString(row.when),
            QString::fromStdString(row.who),
            QString::fromStdString(row.game),
            QString::fromStdString(row.details),
        };
        // A tool tip that starts with markup is shown as rich text (and wraps), so the stamp,
        // which comes from the archive file, is escaped.
        const QString tip =
            row.since.empty()
                ? QString()
                : QStringLiteral("<span>") +
                      (QStringLiteral("In Corvane Hub's archive since ") + QString::fromStdString(row.since))
                          .toHtmlEscaped() +
                      QStringLiteral("</span>");
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (!tip.isEmpty()) item->setToolTip(tip);
            table->setItem(static_cast<int>(i), column, item);
        }
    }
    table->setUpdatesEnabled(true);
}

}  // namespace hubui
