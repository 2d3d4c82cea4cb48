/*
 * Turns archive rows into text cells and tool tips, then leaves it to TextTableModel::set_rows to
 * compare them with the rows on show and to tell whether anything changed.
 */
#include "ui/window/pages/archive_table_model.h"

#include <string>
#include <utility>

namespace hubui {

ArchiveTableModel::ArchiveTableModel(QObject* parent)
    : TextTableModel({QStringLiteral("When"), QStringLiteral("Who"), QStringLiteral("Game"), QStringLiteral("What")},
                     parent) {}

bool ArchiveTableModel::set_rows(const std::vector<hub::ArchiveRow>& rows) {
    std::vector<TextTableRow> shown;
    shown.reserve(rows.size());
    for (const hub::ArchiveRow& row : rows) {
        TextTableRow cells;
        // The cells stand in the order of the constructor's four headings; moving one means moving
        // both.
        cells.cells = {row.when.empty() ? QStringLiteral("(no time saved)") : QString::fromStdString(row.when),
                       QString::fromStdString(row.who), QString::fromStdString(row.game),
                       QString::fromStdString(row.details)};
        // The sentence is escaped before the span goes round it; escaping the whole would show the
        // tags as text.
        if (!row.since.empty()) {
            cells.tip = QStringLiteral("<span>") +
                        (QStringLiteral("In Corvane Hub's archive since ") + QString::fromStdString(row.since))
                            .toHtmlEscaped() +
                        QStringLiteral("</span>");
        }
        shown.push_back(std::move(cells));
    }
    return TextTableModel::set_rows(std::move(shown));
}

}  // namespace hubui
