// "Who has it?": the holders of the items the search box names, and the way from a holder back to
// that character's sheet.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>

#include <array>

#include "hub/account/account_texts.h"
#include "ui/pages/muster/muster_cells.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/muster/table_fill.h"

namespace hubui::mus {
namespace {

QString from_utf8(const std::string& text) { return QString::fromStdString(text); }

// Zero and negative counts give an empty cell. The test also has to come before the cast, which
// would turn a negative count into a huge one.
QString place_count(std::int64_t count) {
    return count > 0 ? from_utf8(hub::comma_grouped_int(static_cast<std::uint64_t>(count))) : QString();
}

}  // namespace

// Runs on each change of the search text, by typing or by code. Page 0 of the details is the
// character's sheet and page 1 the holders, so emptying the box is all it takes to get back to the
// sheet.
void MusterPage::show_found() {
    const QString typed = search_->text();
    if (typed.trimmed().isEmpty()) {
        found_ = hub::WhoHasIt{};
        details_->setCurrentIndex(0);
        return;
    }
    found_ = hub::who_has_it(*data_, typed.toStdString());

    QString head = from_utf8(found_.headline);
    // The matched items are listed by name from two upwards; with fewer the headline stands alone.
    if (found_.item_labels.size() >= 2) {
        QStringList names;
        for (const std::string& label : found_.item_labels)
            names << from_utf8(label);
        head += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    found_head_->setText(head);
    found_note_->setText(from_utf8(found_.note));
    found_note_->setVisible(!found_.note.empty());

    begin_table_fill(found_table_);
    found_table_->clearContents();
    found_table_->setRowCount(static_cast<int>(found_.rows.size()));
    for (std::size_t r = 0; r < found_.rows.size(); ++r) {
        const hub::WhoHasItRow& holder = found_.rows[r];
        const std::array<QString, 7> cells = {
            from_utf8(holder.label),
            from_utf8(holder.game),
            place_count(holder.in_bags),
            place_count(holder.in_bank),
            place_count(holder.worn),
            place_count(holder.in_mail),
            from_utf8(hub::comma_grouped_int(static_cast<std::uint64_t>(holder.total))),
        };
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The row remembers its character by position in data_->characters, which
            // open_found_character reads from the first column.
            item->setData(character_index_role, QVariant::fromValue<qulonglong>(holder.index));
            if (c == 0 && !holder.class_file.empty()) item->setForeground(class_color(holder.class_file));
            found_table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    (void)end_table_fill(found_table_, 0);
    found_table_->setVisible(!found_.rows.empty());
    details_->setCurrentIndex(1);
}

// Leads from a holder's row to that character's sheet: remember its key, lift the filters, refill
// the list, then leave the search.
void MusterPage::open_found_character(int row) {
    const QTableWidgetItem* first = found_table_->item(row, 0);
    if (first == nullptr) return;
    const QVariant index = first->data(character_index_role);
    // A holder the data does not hold (the search's rows of an earlier read) opens nothing.
    if (!index.isValid() || index.toULongLong() >= data_->characters.size()) return;
    // Set before the refill, because fill_character_list selects the row whose character has this
    // key and falls back to the first row.
    selected_key_ = muster_character_key(data_->characters[index.toULongLong()]);
    // Keeps the pickers' change handlers quiet, which would otherwise refill the list for each
    // picker moved.
    filling_ = true;
    for (QComboBox* picker : {game_, realm_, faction_}) {
        // The entry with empty data sets no choice in current_filters. Without such an entry the
        // picker goes to its first one.
        int every = 0;
        for (int i = 0; i < picker->count(); ++i) {
            if (picker->itemData(i).toString().isEmpty()) {
                every = i;
                break;
            }
        }
        if (picker->count() > 0) picker->setCurrentIndex(every);
    }
    filling_ = false;
    fill_character_list();
    // Comes last: clearing the text calls show_found, which turns to the character's sheet,
    // already filled by then.
    search_->clear();
}

}  // namespace hubui::mus
