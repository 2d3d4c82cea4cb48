// The gold totals and the character list: its rows for the pickers' choices, its sorting by a
// header click, and the selection that survives each refill.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <array>

#include "hub/muster/muster_gold.h"
#include "hub/muster/muster_keys.h"
#include "hub/muster/muster_rows.h"
#include "ui/pages/muster/gold_lines.h"
#include "ui/pages/muster/muster_cells.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/muster/table_fill.h"
#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

enum ListColumn {
    name_column,
    realm_column,
    game_column,
    class_column,
    level_column,
    faction_column,
    gold_column,
    played_column,
    last_seen_column,
    list_column_count
};

constexpr std::array<const char*, list_column_count> column_names = {"Name",    "Realm", "Game",   "Class",    "Level",
                                                                     "Faction", "Gold",  "Played", "Last seen"};

QString from_utf8(const std::string& text) { return QString::fromStdString(text); }

SortItem* list_cell(const std::string& text, const double* number, std::uint64_t index) {
    const QString shown = from_utf8(text);
    auto* item = number != nullptr ? new SortItem(shown, *number) : new SortItem(shown);
    item->setData(character_index_role, QVariant::fromValue<qulonglong>(index));
    if (text == hub::not_saved_mark) {
        item->setForeground(theme::inkSoft);
        item->setToolTip(QStringLiteral("Not saved yet"));
    }
    return item;
}

}  // namespace

void MusterPage::show_totals(const MeasuredLines* measured) {
    const hub::GoldOverview overview = hub::gold_overview(*data_);
    totals_->setText(from_utf8(overview.summary));
    totals_->setVisible(!overview.summary.empty());
    total_lines_->setText(gold_lines_text(overview));
    // Before it is shown, which lays the page out: with the sizes the worker measured, the label
    // lays nothing out for them here.
    if (measured != nullptr && gold_lines_label_ != nullptr)
        gold_lines_label_->take_sizes(measured->inputs, measured->sizes);
    total_lines_->setVisible(!overview.groups.empty());
}

void MusterPage::fill_character_list() { fill_character_list(hub::character_rows(*data_, current_filters(), now())); }

void MusterPage::fill_character_list(const std::vector<hub::CharacterRow>& rows) {
    filling_ = true;
    // One pass with the view's painting off and one sort at the end, then the columns sized to
    // their contents once: with thousands of characters, a view that re-sorts, repaints or
    // measures per cell keeps the window from answering.
    begin_table_fill(list_);
    list_fill_order_.clear();
    list_->clearContents();
    list_->setRowCount(static_cast<int>(rows.size()));
    {
        // Each cell set would tell the view by itself, 18,000 times for 2,000 characters; it
        // hears of them all at once below.
        const QSignalBlocker quiet(list_->model());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const hub::CharacterRow& row = rows[r];
            const double level = static_cast<double>(row.level);
            const double copper = static_cast<double>(row.money);
            const std::array<std::pair<const std::string*, const double*>, list_column_count> cells = {{
                {&row.name, nullptr},
                {&row.realm, nullptr},
                {&row.game, nullptr},
                {&row.class_text, nullptr},
                {&row.level_text, &level},
                {&row.faction_text, nullptr},
                {&row.gold_text, &copper},
                {&row.played_text, &row.played},
                {&row.last_seen_text, &row.last_seen},
            }};
            for (int c = 0; c < list_column_count; ++c) {
                SortItem* item = list_cell(*cells[static_cast<std::size_t>(c)].first,
                                           cells[static_cast<std::size_t>(c)].second, row.index);
                if (c == class_column && !row.class_file.empty()) item->setForeground(class_color(row.class_file));
                if (c == name_column) list_fill_order_.push_back(item);
                list_->setItem(static_cast<int>(r), c, item);
            }
        }
    }
    if (!rows.empty()) {
        QAbstractItemModel* model = list_->model();
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
    }
    if (sort_column_ >= 0 && sort_column_ < list_column_count)
        list_->sortItems(sort_column_, sort_descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);

    set_list_headers();
    // The last column stretches by the header's own setting.
    list_widths_ = end_table_fill(list_, -1, &list_advances_);

    list_->clearSelection();
    if (!rows.empty()) {
        int chosen = 0;
        for (int r = 0; r < list_->rowCount(); ++r) {
            const std::uint64_t index = list_->item(r, name_column)->data(character_index_role).toULongLong();
            if (index < data_->characters.size() && muster_character_key(data_->characters[index]) == selected_key_) {
                chosen = r;
                break;
            }
        }
        list_->selectRow(chosen);
    }
    filling_ = false;
    selected_key_ = selected_character_key();
    show_character();
}

void MusterPage::set_list_headers() {
    list_->setColumnCount(list_column_count);
    QStringList headers;
    for (int c = 0; c < list_column_count; ++c) {
        QString header = QString::fromUtf8(column_names[static_cast<std::size_t>(c)]);
        if (c == sort_column_) header += sort_descending_ ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2");
        headers << header;
    }
    list_->setHorizontalHeaderLabels(headers);
}

void MusterPage::sort_by(int column) {
    if (column < 0 || column >= list_column_count) return;
    const int before = sort_column_;
    // The first click on a column sorts up, the next one down, and so on; another column starts up.
    sort_descending_ = column == sort_column_ && !sort_descending_;
    sort_column_ = column;
    // The same rows in a new order, sorted where they are: back in the order they were filled in
    // first, so that rows the column ranks equal keep that order as after a refill, then by the
    // column. The selection moves along with its row; the cells' widths stay, and only the two
    // headers whose arrow changed may need more. A refill of thousands of rows would take longer
    // than a click should.
    filling_ = true;
    list_->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < list_fill_order_.size(); ++i)
        list_fill_order_[i]->set_number(static_cast<double>(i));
    list_->sortItems(name_column, Qt::AscendingOrder);
    for (SortItem* item : list_fill_order_)
        item->clear_number();
    list_->sortItems(sort_column_, sort_descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    set_list_headers();
    for (const int changed : {before, column}) {
        if (changed >= 0 && static_cast<std::size_t>(changed) < list_widths_.size())
            fit_header_text(list_, changed, list_widths_[static_cast<std::size_t>(changed)]);
    }
    list_->setUpdatesEnabled(true);
    const QModelIndexList selected = list_->selectionModel()->selectedRows(name_column);
    if (!selected.isEmpty()) list_->scrollTo(selected.front());
    filling_ = false;
}

void MusterPage::list_selection_changed() {
    if (filling_) return;
    selected_key_ = selected_character_key();
    show_character();
}

hub::MusterFilter MusterPage::current_filters() const {
    return hub::MusterFilter{game_->currentData().toString().toStdString(),
                             realm_->currentData().toString().toStdString(),
                             faction_->currentData().toString().toStdString()};
}

MusterCharacterKey MusterPage::selected_character_key() const {
    const QModelIndexList selected = list_->selectionModel()->selectedRows(name_column);
    if (selected.isEmpty()) return {};
    const QVariant index = selected.front().data(character_index_role);
    // A row of an earlier read may name a character this data does not have.
    if (!index.isValid() || index.toULongLong() >= data_->characters.size()) return {};
    return muster_character_key(data_->characters[index.toULongLong()]);
}

}  // namespace hubui::mus
