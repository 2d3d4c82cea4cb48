#include "ui/window/pages/journal_table.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/window/pages/text_table_model.h"

namespace hubui {
namespace {

// The clock's stamp ("2026-01-02_10-00-00") has no place where the text layout may break it, and
// on one line it is the widest text of the first columns: a zero-width space after the date lets a
// narrow table show the time below the date, as the archive shows "21:14" below "2024-05-01".
QString shown_stamp(const std::string& stamp) {
    QString text = QString::fromStdString(stamp);
    const qsizetype date_end = text.indexOf(QLatin1Char('_'));
    if (date_end > 0) text.insert(date_end + 1, QChar(0x200B));
    return text;
}

}  // namespace

JournalTable::JournalTable(QWidget* parent)
    : TextTable(new TextTableModel({QStringLiteral("When"), QStringLiteral("What"), QStringLiteral("Result"),
                                    QStringLiteral("Details")}),
                parent) {}

bool JournalTable::show_entries(const std::vector<lw::JournalEntry>& entries) {
    // The journal keeps its newest 2000 lines; a longer file (written by hand) shows no more.
    const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(lw::journal_hub_limit));
    std::vector<TextTableRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const lw::JournalEntry& entry = entries[entries.size() - 1 - i];
        TextTableRow row;
        row.cells = {shown_stamp(entry.stamp), QString::fromStdString(entry.kind), QString::fromStdString(entry.result),
                     QString::fromStdString(entry.text)};
        rows.push_back(std::move(row));
    }
    return text_model()->set_rows(std::move(rows));
}

}  // namespace hubui
