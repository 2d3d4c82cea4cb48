// The Watchlist tab's editor: opening it for an entry or a new one, checking and placing what the
// player typed, and removing the current entry. Every change goes to the page whole.

#include <QCheckBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <utility>

#include "auction/money/money_text.h"
#include "auction/watch/watchlist.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/text_scan.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/tabs/watchlist_tab.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

const QString no_house_text = QStringLiteral("There is no auction house to watch yet.");
const QString pick_item_text = QStringLiteral("Pick an item from the list, or type its item number.");
const QString price_form_text = QStringLiteral("Write a price like 45s, 1g 20s or 2g.");
const QString no_target_text = QStringLiteral("Give a buy target, a sell target, or both.");
const QString invalid_entry_text = QStringLiteral("That entry cannot be kept. Check the prices and the note.");
// The limit is spelled out in this text, while save_entry tests lw::watchlist_max_items; changing
// the constant means changing the text as well.
const QString full_list_text = QStringLiteral("The watchlist is full (500 items). Remove one first.");

}  // namespace

// Any row outside the list, such as -1, opens the editor for a new entry, filled with the page's
// chosen item if there is one. A valid row loads that entry. In both cases prefilled_ remembers
// which item the inserted name stands for, so that resolve_item need not guess from the text.
void WatchlistTab::open_editor(int row) {
    const std::vector<lw::WatchItem>& list = page_.working_watchlist();
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    if (row < 0 || row >= static_cast<int>(list.size())) {
        editing_.reset();
        const std::int64_t chosen = page_.chosen_item();
        prefilled_.reset();
        if (chosen != 0 && snap != nullptr) {
            prefilled_ = Prefilled{QString::fromStdString(snap->item_display_name(chosen)), chosen};
            item_box_->setText(prefilled_->text);
        } else {
            item_box_->clear();
        }
        buy_box_->clear();
        sell_box_->clear();
        note_box_->clear();
        alerts_on_->setChecked(true);
    } else {
        const lw::WatchItem& entry = list[static_cast<std::size_t>(row)];
        // Both the key and the row are kept: the row tells apart two entries with the same item
        // and house, and the key finds the entry again if the list has shifted.
        editing_ = Editing{{entry.itemId, entry.houseId}, row};
        prefilled_ = Prefilled{snap != nullptr ? QString::fromStdString(snap->item_display_name(entry.itemId))
                                               : QString::number(entry.itemId),
                               entry.itemId};
        item_box_->setText(prefilled_->text);
        // A target of 0 means that none is set, so the box is left empty instead of showing a zero
        // price.
        buy_box_->setText(entry.targetBuyCopper > 0 ? money_qtext(entry.targetBuyCopper) : QString());
        sell_box_->setText(entry.targetSellCopper > 0 ? money_qtext(entry.targetSellCopper) : QString());
        note_box_->setText(QString::fromStdString(entry.note));
        alerts_on_->setChecked(entry.enabled);
    }
    refresh_completer();
    editor_status_->clear();
    editor_->show();
    item_box_->setFocus();
}

// Rebuilds the suggestions from the items listed in the shown house. Without a snapshot or
// catalogue it returns early and the box keeps the completer it had.
void WatchlistTab::refresh_completer() {
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    if (snap == nullptr || !snap->catalog) return;
    QStringList names;
    if (const lw::V2HouseSummary* summary = snap->shown_summary()) {
        names.reserve(static_cast<qsizetype>(summary->items.size()));
        for (const lw::V2SummaryItem& row : summary->items) {
            // The first column of a summary row is the item's id. Items the catalogue lacks have
            // no name to suggest and are skipped.
            const lw::V2CatalogItem* item = lw::find_catalog_item(*snap->catalog, row.columns[0]);
            if (item != nullptr) names.push_back(QString::fromStdString(item->name));
        }
    }
    // The box deletes the completer it had, being its parent.
    auto* completer = new QCompleter(names, item_box_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, so typing "cloth" also offers "Linen Cloth".
    completer->setFilterMode(Qt::MatchContains);
    item_box_->setCompleter(completer);
}

// Gives the current position of the entry being edited, or -1 for a new one. If the entry opened
// at row 4 has moved to row 3, row 4 no longer matches the key and the search by key finds it.
int WatchlistTab::edited_index() const {
    if (!editing_) return -1;
    const std::vector<lw::WatchItem>& list = page_.working_watchlist();
    const int row = editing_->row;
    // The same row while it still holds the entry (two entries may share item and house), else
    // wherever the entry went.
    if (row >= 0 && row < static_cast<int>(list.size())) {
        const lw::WatchItem& entry = list[static_cast<std::size_t>(row)];
        if (entry.itemId == editing_->key.item && entry.houseId == editing_->key.house) return row;
    }
    return page_.watch_index(editing_->key);
}

// Tries the meanings of the text in order: the name the editor inserted, an item number, an exact
// catalogue name, then a part of a single name. The text is expected trimmed, as save_entry passes
// it, because it is compared with the trimmed prefilled name.
std::optional<std::int64_t> WatchlistTab::resolve_item(const QString& text) const {
    // The name the editor put in stands for its item as it is: an item the catalogue lacks shows
    // as "Item <id>", and two items may share a name.
    if (prefilled_ && text == prefilled_->text.trimmed()) return prefilled_->item;
    bool is_number = false;
    const qlonglong number = text.toLongLong(&is_number, 10);
    if (is_number) {
        // Text that reads as a number is taken as an id and is not searched for as a name, so a
        // number that is not a valid id is refused at once.
        if (lw::is_item_id(number)) return number;
        return std::nullopt;
    }
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    if (snap == nullptr || !snap->catalog) return std::nullopt;
    std::optional<std::int64_t> contained;
    int containing = 0;
    for (const lw::V2CatalogItem& item : snap->catalog->items) {
        const QString name = QString::fromStdString(item.name);
        // An exact name wins at once, even if partial matches were met earlier in the loop. Where
        // two items share the name, the first in the catalogue is taken.
        if (name.compare(text, Qt::CaseInsensitive) == 0) return item.id;
        if (name.contains(text, Qt::CaseInsensitive)) {
            ++containing;
            contained = item.id;
        }
    }
    // A partial name counts only if it fits one item: with "Iron Ore" and "Tin Ore" in the
    // catalogue, "ore" is refused while "tin" gives the second.
    if (containing == 1) return contained;
    return std::nullopt;
}

// Checks the fields in turn, and the first failure sets the status line and returns false with the
// watchlist unchanged. Only when every check has passed is the new list given to the page.
bool WatchlistTab::save_entry(const QString& item_text, const QString& buy_text, const QString& sell_text,
                              const QString& note_text, bool enabled) {
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    const auto refuse = [this](const QString& reason) {
        editor_status_->setText(reason);
        return false;
    };
    if (snap == nullptr || snap->house_id.empty()) return refuse(no_house_text);
    const QString item = item_text.trimmed();
    if (item.isEmpty()) return refuse(pick_item_text);
    const std::optional<std::int64_t> item_id = resolve_item(item);
    if (!item_id) return refuse(pick_item_text);
    const std::optional<std::int64_t> buy = lw::parse_money(buy_text.toStdString());
    const std::optional<std::int64_t> sell = lw::parse_money(sell_text.toStdString());
    // An empty result means that the text could not be read as money, while 0 is a readable amount
    // that stands for no target. The two therefore get different messages.
    if (!buy || !sell) return refuse(price_form_text);
    if (*buy == 0 && *sell == 0) return refuse(no_target_text);

    lw::WatchItem entry;
    entry.itemId = *item_id;
    // An entry of another house that is edited here moves to the house shown.
    entry.houseId = snap->house_id;
    entry.targetBuyCopper = *buy;
    entry.targetSellCopper = *sell;
    entry.note = note_text.trimmed().toStdString();
    entry.enabled = enabled;
    if (!lw::is_valid_watch_item(entry)) return refuse(invalid_entry_text);

    // Works on a copy, so a refusal further down leaves the page's list as it was. edited_index
    // reads the page's list, which is still equal to the copy, so its result is a valid position
    // here.
    std::vector<lw::WatchItem> list = page_.working_watchlist();
    int index = edited_index();
    // A new entry (or one whose entry has gone since the editor opened) takes the place of the
    // same item on the same house.
    if (index < 0) index = page_.watch_index({entry.itemId, entry.houseId});
    if (index >= 0) {
        // Replacing in place keeps the entry's position in the list.
        list[static_cast<std::size_t>(index)] = std::move(entry);
    } else {
        // The limit applies only to a new entry, so a full list can still be edited.
        if (list.size() >= lw::watchlist_max_items) return refuse(full_list_text);
        list.push_back(std::move(entry));
    }
    // The edit is over: a further save without reopening the editor counts as a new entry, and for
    // the same item and house it replaces the one just saved.
    editing_.reset();
    prefilled_.reset();
    editor_status_->clear();
    page_.change_watchlist(std::move(list));
    fill();
    return true;
}

// Takes the table's current row as the index into the watchlist, so the table has to show the
// entries in list order. With no current row, or one past the end of the list, nothing happens.
void WatchlistTab::remove_current_entry() {
    const QModelIndex current = table_->currentIndex();
    std::vector<lw::WatchItem> list = page_.working_watchlist();
    if (!current.isValid() || current.row() < 0 || current.row() >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + current.row());
    // The remembered row may no longer fit once an entry is gone, so the edit is forgotten and the
    // editor closed, even if it was open for another entry.
    editing_.reset();
    editor_->hide();
    page_.change_watchlist(std::move(list));
    // Runs after the page has taken the new list, so that the tab is filled from the changed one.
    fill();
}

}  // namespace hubui::auc
