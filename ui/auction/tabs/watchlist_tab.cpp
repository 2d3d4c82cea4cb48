/*
 * Builds the tab's widgets once and then refills them from the page's snapshot and working
 * watchlist. build makes the list card and the side column before it connects the controls,
 * because the connections need the table, buttons and editor boxes to exist. Later fill calls
 * rewrite the table rows, the alert labels and the source card, and each part copes with a null
 * snapshot. User input runs the other way, from button clicks to open_editor, save_entry and
 * remove_current_entry. The members are plain pointers into a widget tree that Qt's parents own,
 * so fill needs build to have run and the tree to be alive.
 */
#include "ui/auction/tabs/watchlist_tab.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

#include "auction/money/money_text.h"
#include "auction/money/price_source.h"
#include "auction/watch/watchlist.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "ui/auction/delegates/item_delegate.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/watch_model.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/item_table.h"
#include "ui/auction/widgets/page_widgets.h"

namespace hubui::auc {
namespace {

// A logical column of WatchModel, so it must follow any change in the model's column order.
constexpr int note_column = 6;
// QLineEdit counts UTF-16 units, so a character outside the basic plane uses two of the 200.
constexpr int note_box_max_chars = 200;

// The box has no parent yet; the grid it is added to gives it one. The accessible name stays when
// typed text hides the placeholder.
QLineEdit* line_box(const QString& name, const QString& placeholder) {
    auto* box = new QLineEdit;
    box->setAccessibleName(name);
    box->setPlaceholderText(placeholder);
    return box;
}

// Passing the card to the constructor installs the layout on it and makes the card its owner, so
// the card must not have a layout already.
QVBoxLayout* card_layout(QFrame* card) {
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    return layout;
}

// Falls back to the raw id when there is no snapshot, no house list, no match or an empty name.
// The removed text starts with a space: "North Auction House" becomes "North", while a name that
// is just "Auction House" stays whole.
QString house_display_name(const hub::AuctionSnapshot* snap, const std::string& house_id) {
    if (snap != nullptr && snap->houses) {
        const lw::V2House* house = lw::find_house_by_name(*snap->houses, house_id);
        if (house != nullptr && !house->name.empty())
            return QString::fromStdString(house->name).remove(QStringLiteral(" Auction House"), Qt::CaseSensitive);
    }
    return QString::fromStdString(house_id);
}

// The price of an entry on its own house: the shown house weighs its summary against the player's
// scan; another house has only its summary, the last one the snapshot holds for it.
lw::PriceSource entry_source(const hub::AuctionSnapshot* snap, const lw::WatchItem& entry) {
    if (snap == nullptr) return {};
    if (entry.houseId == snap->house_id) return snap->item_source_line(entry.itemId);
    lw::PriceSource source;
    for (const lw::V2HouseSummary& summary : snap->summaries) {
        // The loop does not stop at a match, so of two summaries for one house the later in the
        // list wins, whatever their update times. With no match the default source is returned.
        if (summary.house_id != entry.houseId) continue;
        source = lw::source_label(entry.itemId, lw::find_summary_row(summary, entry.itemId), summary.updated, nullptr,
                                  snap->synced_at);
    }
    return source;
}

// Kind 0 is the buy target and 1 the sell target. Item and house must both match, since the same
// item may be watched on several houses. Each call walks the alert list, and fill_rows calls it
// twice per entry.
bool has_alert(const hub::AuctionSnapshot* snap, const lw::WatchItem& entry, int kind) {
    if (snap == nullptr) return false;
    for (const lw::WatchAlert& alert : snap->alerts) {
        if (alert.kind == kind && alert.item.itemId == entry.itemId && alert.item.houseId == entry.houseId) return true;
    }
    return false;
}

}  // namespace

// Keeps only a reference, so the page must outlive the tab. The widget pointers stay null until
// build.
WatchlistTab::WatchlistTab(AuctionsPage& page) : page_(page) {}

WatchlistTab::~WatchlistTab() = default;

QWidget* WatchlistTab::build(QWidget* parent) {
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("aucView"));
    QScrollArea* area = wrap_in_scroll(top);
    area->setParent(parent);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The stretches share the width 5 to 2: of 710 pixels, 10 go to the spacing and the rest
    // splits into 500 and 200, as far as the minimum widths allow.
    row->addWidget(build_list_card(), 5);
    row->addWidget(build_side_column(), 2);
    // Must follow both builders: connecting a control that is still null only logs a warning and
    // leaves it dead.
    connect_controls();
    area->setObjectName(QStringLiteral("aucWatchlist"));
    area->setAccessibleName(QStringLiteral("Watchlist and alerts"));
    return area;
}

QWidget* WatchlistTab::build_list_card() {
    QFrame* card = make_card();
    QVBoxLayout* column = card_layout(card);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(make_section_title(QStringLiteral("Watchlist")));
    header->addStretch();
    add_ = new QPushButton(QStringLiteral("Add Item"));
    edit_ = new QPushButton(QStringLiteral("Edit"));
    edit_->setObjectName(QStringLiteral("aucQuiet"));
    remove_ = new QPushButton(QStringLiteral("Remove"));
    remove_->setObjectName(QStringLiteral("aucQuiet"));
    header->addWidget(add_);
    header->addWidget(edit_);
    header->addWidget(remove_);
    column->addLayout(header);

    // The card is the model's parent, so the model lives as long as the card that shows it.
    model_ = new WatchModel(card);
    table_ = make_item_table(model_, false);
    table_->setObjectName(QStringLiteral("aucWatchTable"));
    table_->setAccessibleName(QStringLiteral("Watchlist"));
    // Hides the column in the view only; the model still has it, and the other columns keep their
    // numbers.
    table_->setColumnHidden(note_column, true);
    // The view does not take ownership of a delegate, so the table is also made its parent.
    table_->setItemDelegateForColumn(0, new ItemDelegate(table_));
    // Column 0 is the one flexible column, on a base of 120 pixels. In a 700 pixel viewport where
    // the others take 400, the spare is 180 and the column gets 300.
    set_flex_columns(table_, {{0, 120}}, {});
    column->addWidget(table_, 1);

    editor_ = build_editor();
    column->addWidget(editor_, 0);
    // An explicit hide keeps the editor closed when the tab is shown, and a hidden widget takes no
    // room in the layout, so the table has the full height until then.
    editor_->hide();
    return card;
}

// Three grid rows: captions, their boxes, and the actions across all four columns. The order of
// the captions must match the columns the boxes are added to below.
QFrame* WatchlistTab::build_editor() {
    auto* editor = new QFrame;
    editor->setObjectName(QStringLiteral("aucEditor"));
    auto* grid = new QGridLayout(editor);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const QString captions[] = {QStringLiteral("ITEM"), QStringLiteral("BUY AT OR BELOW"),
                                QStringLiteral("SELL AT OR ABOVE"), QStringLiteral("NOTE")};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(plain_label(captions[i], QStringLiteral("aucCaption")), 0, i);

    item_box_ = line_box(QStringLiteral("Item"), QStringLiteral("Item name or number"));
    buy_box_ = line_box(QStringLiteral("Buy at or below"), QStringLiteral("e.g. 45s or 1g 20s"));
    sell_box_ = line_box(QStringLiteral("Sell at or above"), QStringLiteral("e.g. 2g"));
    note_box_ = line_box(QStringLiteral("Note"), QStringLiteral("Optional"));
    note_box_->setMaxLength(note_box_max_chars);
    grid->addWidget(item_box_, 1, 0);
    grid->addWidget(buy_box_, 1, 1);
    grid->addWidget(sell_box_, 1, 2);
    grid->addWidget(note_box_, 1, 3);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    alerts_on_ = new QCheckBox(QStringLiteral("Alerts on"));
    alerts_on_->setChecked(true);
    actions->addWidget(alerts_on_);
    editor_status_ = plain_label(QString(), QStringLiteral("aucStatus"));
    // A long reason from save_entry wraps onto more lines instead of widening the editor.
    editor_status_->setWordWrap(true);
    actions->addWidget(editor_status_, 1);
    save_ = new QPushButton(QStringLiteral("Save"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("aucQuiet"));
    actions->addWidget(save_);
    actions->addWidget(cancel_);
    grid->addLayout(actions, 2, 0, 1, 4);

    // The stretches add up to 10, so 1000 pixels of column width split into 300, 200, 200 and 300.
    const int stretches[] = {3, 2, 2, 3};
    for (int i = 0; i < 4; ++i)
        grid->setColumnStretch(i, stretches[i]);
    return editor;
}

QWidget* WatchlistTab::build_side_column() {
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    QFrame* alerts = make_card();
    QVBoxLayout* alerts_layout = card_layout(alerts);
    alerts_layout->addWidget(make_section_title(QStringLiteral("Triggered Alerts")));
    auto* scroll = new QScrollArea;
    // The body follows the viewport's width. With the horizontal bar off, this makes long alert
    // texts wrap rather than run out of sight.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(QStringLiteral("Triggered alerts"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("aucCardBody"));
    alert_body_ = new QVBoxLayout(body);
    alert_body_->setContentsMargins(0, 0, 4, 0);
    alert_body_->setSpacing(8);
    // This stretch stays the last item and pushes the labels to the top; fill_alerts counts on it
    // being there.
    alert_body_->addStretch();
    scroll->setWidget(body);
    alerts_layout->addWidget(scroll, 1);
    column->addWidget(alerts, 1);

    QFrame* source = make_card();
    QVBoxLayout* source_layout = card_layout(source);
    auto* header = new QHBoxLayout;
    header->addWidget(make_section_title(QStringLiteral("Live-Scan Blending")));
    header->addStretch();
    // The size goes along with the data, so the conversion does not depend on a terminating zero.
    source_badge_ = plain_label(QString::fromUtf8(lw::server_source_label.data(), lw::server_source_label.size()),
                                QStringLiteral("aucBadgeApi"));
    header->addWidget(source_badge_);
    source_layout->addLayout(header);
    source_note_ = plain_label(QString(), QStringLiteral("aucNote"));
    source_note_->setWordWrap(true);
    source_layout->addWidget(source_note_);
    column->addWidget(source, 0);
    return side;
}

// Call it once, as a second call would run every handler twice per click. The table is the context
// object, so the connections end with it; the lambdas use the tab itself, which must live at least
// as long as the table.
void WatchlistTab::connect_controls() {
    QObject::connect(add_, &QPushButton::clicked, table_, [this] { open_editor(-1); });
    QObject::connect(edit_, &QPushButton::clicked, table_, [this] {
        // Edit is enabled whenever the list has entries, even with no current row, and then a
        // click does nothing.
        const QModelIndex current = table_->currentIndex();
        if (current.isValid()) open_editor(current.row());
    });
    // A double-click edits the entry; it never leaves for the Item Terminal.
    QObject::connect(table_, &QAbstractItemView::doubleClicked, table_,
                     [this](const QModelIndex& index) { open_editor(index.row()); });
    QObject::connect(remove_, &QPushButton::clicked, table_, [this] { remove_current_entry(); });
    QObject::connect(save_, &QPushButton::clicked, table_, [this] {
        // When save_entry returns false the editor stays open with the typed texts and the reason
        // in view.
        if (save_entry(item_box_->text(), buy_box_->text(), sell_box_->text(), note_box_->text(),
                       alerts_on_->isChecked()))
            editor_->hide();
    });
    // Cancel only hides the editor; the texts and the remembered entry are not reset here.
    QObject::connect(cancel_, &QPushButton::clicked, table_, [this] { editor_->hide(); });
}

// Each part reads the page for itself and none uses another's result, so their order is free.
void WatchlistTab::fill() {
    fill_rows();
    fill_alerts();
    fill_source_card();
}

void WatchlistTab::fill_rows() {
    // The raw pointer is for this call only and relies on the page holding its snapshot meanwhile.
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    const std::vector<lw::WatchItem>& list = page_.working_watchlist();
    std::vector<WatchRow> rows;
    rows.reserve(list.size());
    // Rows keep the list's order, because the handlers pass a table row on as an index into the
    // working list.
    for (const lw::WatchItem& entry : list) {
        WatchRow row;
        row.item = entry;
        // Without a snapshot there are no names, so item 1234 reads "Item 1234".
        row.item_name = snap != nullptr ? QString::fromStdString(snap->item_display_name(entry.itemId))
                                        : QStringLiteral("Item ") + QString::number(entry.itemId);
        row.house_name = house_display_name(snap, entry.houseId);
        row.source = entry_source(snap, entry);
        row.buy_reached = has_alert(snap, entry, 0);
        row.sell_reached = has_alert(snap, entry, 1);
        rows.push_back(std::move(row));
    }
    model_->set_rows(std::move(rows));
    edit_->setEnabled(!list.empty());
    remove_->setEnabled(!list.empty());
}

void WatchlistTab::fill_alerts() {
    // removeWidget only takes the label out of the layout, so it is deleted separately. The vector
    // must be cleared before any add, because its size is the next insert position: the first new
    // label goes to 0, the second to 1, and the stretch ends up at 2.
    for (QWidget* label : alert_labels_) {
        alert_body_->removeWidget(label);
        delete label;
    }
    alert_labels_.clear();
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    const auto add = [this](const QString& text, const QString& name) {
        QLabel* label = plain_label(text, name);
        label->setWordWrap(true);
        // Before the closing stretch, after the labels already there.
        alert_body_->insertWidget(static_cast<int>(alert_labels_.size()), label);
        alert_labels_.push_back(label);
    };
    // Alerts come first, even when the working list is empty; the two hints only tell an empty
    // list from one whose targets are not reached.
    if (snap != nullptr && !snap->alerts.empty()) {
        for (const lw::WatchAlert& alert : snap->alerts) {
            // Any kind other than 0 reads as a sell alert here, while has_alert compares the exact
            // number.
            const QString kind = alert.kind == 0 ? QStringLiteral("\u25BC Buy target reached")
                                                 : QStringLiteral("\u25B2 Sell target reached");
            add(kind + QLatin1Char('\n') + QString::fromStdString(alert.message), QStringLiteral("aucAlert"));
        }
    } else if (page_.working_watchlist().empty()) {
        add(QStringLiteral("Add an item and a target price. An alert shows here when the lowest listed price reaches "
                           "it."),
            QStringLiteral("aucNote"));
    } else {
        add(QStringLiteral("No alerts right now. An alert shows here when a lowest listed price reaches one of your "
                           "targets."),
            QStringLiteral("aucNote"));
    }
}

void WatchlistTab::fill_source_card() {
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    const lw::V2HouseSummary* shown = snap != nullptr ? snap->shown_summary() : nullptr;
    const QString api = QString::fromUtf8(lw::server_source_label.data(), lw::server_source_label.size());
    const QString live = QString::fromUtf8(lw::scan_source_label.data(), lw::scan_source_label.size());
    const bool has_scan = snap != nullptr && snap->scan.has_value();

    // The scan must be strictly newer: with equal times the badge stays with the server. It
    // compares the two sources as a whole, while prices are chosen item by item.
    if (has_scan && shown != nullptr && snap->scan->time > shown->updated) {
        source_badge_->setText(live);
        set_style_name(source_badge_, QStringLiteral("aucBadgeLive"));
    } else {
        // The label is reused between fills, so text and style are both set back here.
        source_badge_->setText(api);
        set_style_name(source_badge_, QStringLiteral("aucBadgeApi"));
    }

    QStringList lines;
    // A shown summary implies a snapshot, as has_scan does below, so snap needs no check of its
    // own. Ages count from the sync, not from the clock: synced at 1000 and updated at 400 gives
    // 600 until the next fill with a newer snapshot.
    if (shown != nullptr)
        lines << api + QStringLiteral(": ") + short_age_text(snap->synced_at - shown->updated) +
                     QStringLiteral(", refreshed about once an hour.");
    else
        lines << api + QStringLiteral(": no data yet.");
    if (has_scan)
        lines << live + QStringLiteral(": ") + short_age_text(snap->synced_at - snap->scan->time) +
                     QStringLiteral(", ") + grouped_count_text(static_cast<qint64>(snap->scan->items.size())) +
                     QStringLiteral(" items from your own scan at the auction house.");
    else
        lines << live + QStringLiteral(": none yet. Scan at the auction house in the game and it shows here at once.");
    lines << QStringLiteral("Each price uses whichever of the two is newer for that item.");
    source_note_->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace hubui::auc
