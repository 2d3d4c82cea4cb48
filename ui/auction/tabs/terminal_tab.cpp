/*
 * Builds the three panes of the item terminal (list, chart, stats and depth) and refills them from
 * the page's snapshot, chosen item and held history. A click in the list goes to the page, which
 * owns the choice; the tab reads it back through page_ when it fills. Widget pointers stay null
 * until build has run, and the methods that can be called earlier test one of them. A history that
 * arrives before then waits in chart_state_ and is given to the chart at the end of build. The
 * stats labels are created from stat_captions and later found again by caption.
 */
#include "ui/auction/tabs/terminal_tab.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "auction/market/summary_figures.h"
#include "auction/money/money_text.h"
#include "auction/schedule/refresh_schedule.h"
#include "auction/series/chart_indicators.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"
#include "ui/auction/charts/depth_chart.h"
#include "ui/auction/charts/price_chart.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/proxies/market_proxy.h"
#include "ui/auction/tabs/change_columns.h"
#include "ui/auction/tabs/terminal_stats.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/item_table.h"
#include "ui/auction/widgets/page_widgets.h"
#include "ui/auction/widgets/resize_splitter.h"
#include "ui/auction/widgets/width_watcher.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

const QString default_chart_note = QStringLiteral(
    "Blizzard's hourly listings, kept 30 days at most. Listed Supply is what is listed and Est. Turnover is an "
    "estimate: neither is sales.");
const QString default_depth_note = QStringLiteral("Units listed up to each price");
const QString stat_style = QStringLiteral("aucStat");

// Below this width of the middle pane the window and series buttons stack in two rows.
constexpr int stacked_controls_below = 530;

ElidedLabel* elided_label(const QString& text, const QString& name) {
    auto* label = new ElidedLabel;
    label->setObjectName(name);
    label->set_full_text(text);
    return label;
}

QWidget* pane_widget() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("aucView"));
    return pane;
}

}  // namespace

TerminalTab::TerminalTab(AuctionsPage& page) : page_(page) {}

TerminalTab::~TerminalTab() = default;

QWidget* TerminalTab::build(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("aucTerminal"));
    // The splitter follows the size of the scroll area but not below its own minimum width, from
    // where the area scrolls sideways instead of squeezing the panes.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName(QStringLiteral("Item terminal"));
    splitter_ = new ResizeSplitter(Qt::Horizontal);
    splitter_->setObjectName(QStringLiteral("aucView"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(10);
    area->setWidget(splitter_);
    // The order of these calls sets both the place from left to right and the indexes 0, 1 and 2
    // used for the stretch factors below.
    splitter_->addWidget(build_list_pane());
    splitter_->addWidget(build_chart_pane());
    splitter_->addWidget(build_stats_pane());
    splitter_->setStretchFactor(0, 0);
    // Only the chart pane stretches, so extra window width goes to it while the list and the stats
    // keep theirs.
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    splitter_->setSizes({366, 550, 280});
    splitter_->setMinimumWidth(tab_min_width);
    splitter_->set_on_resize([this] { page_.fit_terminal_list(); });
    // Connects widgets from more than one pane, so it has to come after all three are built.
    connect_controls();
    // From here the page's own item operations can reach these widgets, so this too must wait
    // until the panes exist.
    TerminalParts& parts = page_.terminal_parts_;
    parts.model = model_;
    parts.list = list_;
    parts.splitter = splitter_;
    parts.tile = tile_;
    // Replays what show_history or show_no_history stored before the chart existed. The note is
    // optional because show_no_history alone sets none, and then the default text from
    // build_chart_pane stays. The state is cleared afterwards so that the tab does not keep an old
    // history alive.
    if (chart_given_) {
        chart_->set_history(std::move(chart_state_.history), chart_state_.reference);
        if (chart_state_.note) chart_note_->setText(*chart_state_.note);
        chart_state_ = {};
    }

    widget_ = area;
    return area;
}

QWidget* TerminalTab::build_list_pane() {
    QFrame* card = make_card();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("Find an item"));
    search_->setClearButtonEnabled(true);
    search_->setAccessibleName(QStringLiteral("Find an item"));
    column->addWidget(search_);

    // The card is the parent of the model and the proxy, so both go when the card is deleted.
    model_ = new MarketModel(terminal_columns, card);
    proxy_ = new MarketProxy(card);
    // The list shows the proxy, so its row numbers are the proxy's and differ from the model's
    // once a search hides rows. A model row has to go through mapFromSource before it is used on
    // the list.
    proxy_->setSourceModel(model_);
    list_ = make_item_table(proxy_, false);
    list_->setObjectName(QStringLiteral("aucItemList"));
    list_->setAccessibleName(QStringLiteral("Items"));
    setup_market_table(list_, model_, 110);
    column->addWidget(list_, 1);
    card->setMinimumWidth(226);
    return card;
}

QWidget* TerminalTab::build_chart_pane() {
    QWidget* pane = pane_widget();
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    QFrame* header = make_card();
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(14, 10, 14, 10);
    header_row->setSpacing(12);
    tile_ = new QLabel;
    tile_->setObjectName(QStringLiteral("aucTile"));
    tile_->setFixedSize(40, 40);
    tile_->setAlignment(Qt::AlignCenter);
    tile_->setTextFormat(Qt::PlainText);
    header_row->addWidget(tile_);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    item_name_ = elided_label(QStringLiteral("Pick an item"), QStringLiteral("aucItemName"));
    note_line_ = elided_label(QString(), QStringLiteral("aucNote"));
    names->addWidget(item_name_);
    names->addWidget(note_line_);
    header_row->addLayout(names, 1);
    auto* prices = new QVBoxLayout;
    prices->setSpacing(1);
    auto* price_row = new QHBoxLayout;
    price_row->setSpacing(10);
    price_row->addStretch();
    price_ = plain_label(theme::dashText, QStringLiteral("aucPrice"));
    change_ = plain_label(QString(), stat_style);
    price_row->addWidget(price_);
    price_row->addWidget(change_);
    prices->addLayout(price_row);
    auto* badge_row = new QHBoxLayout;
    badge_row->addStretch();
    badge_ = plain_label(QStringLiteral("Blizzard API"), QStringLiteral("aucBadgeApi"));
    badge_row->addWidget(badge_);
    prices->addLayout(badge_row);
    header_row->addLayout(prices, 0);
    column->addWidget(header);

    // Holds the window buttons and the series buttons as two nested rows; the width watcher below
    // switches its direction between side by side and stacked.
    controls_ = new QBoxLayout(QBoxLayout::LeftToRight);
    controls_->setSpacing(6);
    auto* window_row = new QHBoxLayout;
    window_row->setSpacing(6);
    window_group_ = new QButtonGroup(pane);
    window_group_->setExclusive(true);
    for (int id = 0; id < hub::chart_window_count; ++id) {
        QPushButton* button = make_segment_button(QString::fromStdString(hub::window_label(id)), true);
        // The button's id is the window's index, and idClicked later hands that number straight to
        // the chart's set_window.
        window_group_->addButton(button, id);
        window_row->addWidget(button);
    }
    // Marks window 1 without telling the chart: idClicked is emitted for clicks, not for
    // setChecked. The call also relies on there being at least two windows, because button(1) is
    // null otherwise.
    window_group_->button(1)->setChecked(true);
    window_row->addStretch();
    controls_->addLayout(window_row, 1);
    auto* series_row = new QHBoxLayout;
    series_row->setSpacing(6);
    // apply_series reads these buttons by position, 0 to 4, so the order here must match the order
    // of its arguments to set_series.
    for (const char* name : {"Candles", "Market", "Lowest", "SMA", "EMA"}) {
        QPushButton* button = make_segment_button(QString::fromLatin1(name), true);
        // Checked before connect_controls attaches the toggled signal, so building the row does
        // not call apply_series five times.
        button->setChecked(true);
        series_buttons_.push_back(button);
        series_row->addWidget(button);
    }
    series_row->addStretch();
    controls_->addLayout(series_row, 0);
    column->addLayout(controls_);

    chart_ = new PriceChart;
    column->addWidget(chart_, 1);
    chart_note_ = plain_label(default_chart_note, QStringLiteral("aucNote"));
    chart_note_->setWordWrap(true);
    column->addWidget(chart_note_);

    auto* watcher = new WidthWatcher(
        [this](int width) {
            const auto wanted = width < stacked_controls_below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
            // The direction is set only when it changes, so a resize that stays on one side of the
            // limit causes no new layout. A width of 529 stacks the rows and 530 keeps them side
            // by side.
            if (controls_->direction() != wanted) controls_->setDirection(wanted);
        },
        pane);
    pane->installEventFilter(watcher);
    pane->setMinimumWidth(370);
    return pane;
}

QWidget* TerminalTab::build_stats_pane() {
    QWidget* pane = pane_widget();
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    QFrame* stats = make_card();
    auto* stats_layout = new QVBoxLayout(stats);
    stats_layout->setContentsMargins(4, 10, 4, 6);
    stats_layout->setSpacing(6);
    QLabel* title = make_section_title(QStringLiteral("Item Stats"));
    title->setContentsMargins(10, 0, 0, 0);
    stats_layout->addWidget(title);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(QStringLiteral("Item stats"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("aucCardBody"));
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(10, 0, 10, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    // The labels come from the same list that stat_texts takes its captions from, so a new caption
    // gets its row here without further work. Each starts with the dash until the first fill.
    const std::vector<QString>& captions = stat_captions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->addWidget(plain_label(captions[i], QStringLiteral("aucStatName")), row, 0);
        QLabel* value = plain_label(theme::dashText, stat_style);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, row, 1);
        stat_rows_.push_back({captions[i], value});
    }
    grid->setColumnStretch(1, 1);
    // Gives the spare height to the empty row after the last caption, so the rows stay together at
    // the top: 21 captions fill rows 0 to 20, and row 21 stretches.
    grid->setRowStretch(static_cast<int>(captions.size()), 1);
    scroll->setWidget(body);
    stats_layout->addWidget(scroll, 1);
    column->addWidget(stats, 1);

    QFrame* depth = make_card();
    auto* depth_layout = new QVBoxLayout(depth);
    depth_layout->setContentsMargins(12, 10, 12, 12);
    depth_layout->setSpacing(4);
    depth_layout->addWidget(make_section_title(QStringLiteral("Price Depth")));
    depth_note_ = elided_label(default_depth_note, QStringLiteral("aucNote"));
    depth_layout->addWidget(depth_note_);
    depth_ = new DepthChart;
    depth_->setFixedHeight(160);
    depth_layout->addWidget(depth_);
    column->addWidget(depth, 0);
    pane->setMinimumWidth(280);
    return pane;
}

// Wires the controls to the page, the proxy and the chart. Each connection names a context object
// and ends when that object is destroyed. The lambdas capture the tab itself, so it must still
// exist whenever one of these signals arrives.
void TerminalTab::connect_controls() {
    // Fitting the item column itself would start the fit again.
    QObject::connect(list_->horizontalHeader(), &QHeaderView::sectionResized, &page_, [this](int section) {
        // The zero timer puts the fit off until control is back in the event loop, so columns are
        // not resized from inside the header's own resize signal.
        if (section != 0) QTimer::singleShot(0, &page_, [this] { page_.fit_terminal_list(); });
    });
    // The search only filters: typing never chooses an item.
    QObject::connect(search_, &QLineEdit::textChanged, proxy_, [this](const QString& text) { proxy_->set_text(text); });
    // A click in the terminal's own list chooses the item there; moving the current row with the
    // keyboard does not.
    QObject::connect(list_, &QAbstractItemView::clicked, &page_, [this](const QModelIndex& index) {
        // The id is read through a role of the clicked index, so the proxy's row never has to be
        // translated into a model row.
        page_.select_item(index.data(ItemIdRole).toLongLong(), false);
    });
    QObject::connect(window_group_, &QButtonGroup::idClicked, chart_, [this](int id) { chart_->set_window(id); });
    for (QPushButton* button : series_buttons_)
        QObject::connect(button, &QPushButton::toggled, chart_, [this] { apply_series(); });
}

// Hands the chart the state of every series at once. It indexes five buttons without a check, so
// it may run only after build_chart_pane has made them.
void TerminalTab::apply_series() const {
    chart_->set_series(series_buttons_[0]->isChecked(), series_buttons_[1]->isChecked(),
                       series_buttons_[2]->isChecked(), series_buttons_[3]->isChecked(),
                       series_buttons_[4]->isChecked());
}

// Refreshes everything the snapshot feeds, and also works with no snapshot: the list becomes empty
// and the stats show their empty state. It uses the model unchecked, so the tab must be built
// first.
void TerminalTab::fill() {
    const std::shared_ptr<const hub::AuctionSnapshot>& snapshot = page_.snapshot();
    // Set before the rows come, so that no change of every cell is announced over them.
    const ChangeColumns shown = shown_change_columns(snapshot.get());
    model_->set_change_columns(shown.day, shown.week);
    // The pointer to the rows shares ownership of the whole snapshot. The model can thus show the
    // rows without a copy, and they stay valid while it holds them, even after the page has moved
    // on to a newer snapshot.
    model_->share_rows(snapshot != nullptr ? MarketModel::SharedRows(snapshot, &snapshot->item_rows)
                                           : MarketModel::SharedRows());
    // Set back before the fit queued on the next line runs, because the rows have just been
    // replaced.
    page_.terminal_parts_.widest_name = -1;
    QTimer::singleShot(0, &page_, [this] { page_.fit_terminal_list(); });
    // Has to follow share_rows, since it looks the item up in the model's current rows.
    show_chosen_in_list();
    fill_item_stats();
}

// Finds the item's row in the model and maps it to the list. An item of 0 or below counts as no
// choice, and an item this house does not list leaves the current row alone.
void TerminalTab::show_chosen_in_list() {
    if (list_ == nullptr || page_.chosen_item_ <= 0) return;
    const int row = model_->row_of_item(page_.chosen_item_);
    if (row < 0) return;
    const QModelIndex shown = proxy_->mapFromSource(model_->index(row, 0));
    // A row hidden by the search maps to an invalid index and is skipped. If the item is already
    // at the current row nothing is done, so a routine refill does not scroll the list away from
    // where the player was reading.
    if (shown.isValid() && shown.row() != list_->currentIndex().row()) {
        list_->setCurrentIndex(shown);
        list_->scrollTo(shown);
    }
}

void TerminalTab::drop_rows() {
    // The tab can be told to drop its rows before it was ever built, when there is no model yet.
    if (model_ != nullptr) model_->drop_rows_unannounced();
}

// Gives the chart the page's held history or, before build, stores it with its reference time and
// note. On a built tab the stats are filled again too, because the indicators and the depth card
// depend on the history.
void TerminalTab::show_history(const QString& message) {
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    // Time is measured from when the snapshot was synced, or from the current time in seconds when
    // there is no snapshot.
    const double reference =
        snap != nullptr ? snap->synced_at : static_cast<double>(QDateTime::currentSecsSinceEpoch());
    const std::shared_ptr<const lw::V2ItemHistory>& history = page_.held_history();
    // The message explains a missing history, so it is used only when there is none and the job
    // gave a reason.
    const QString note = history != nullptr || message.isEmpty() ? default_chart_note : message;
    if (chart_ == nullptr) {
        chart_state_ = {history, reference, note};
        chart_given_ = true;
        return;
    }
    chart_->set_history(history, reference);
    chart_note_->setText(note);
    fill_item_stats();
}

// Clears the chart but leaves the note and the stats card as they are; those change with the next
// show_history or fill_item_stats.
void TerminalTab::show_no_history(double reference) {
    if (chart_ == nullptr) {
        // The note stays as the last history left it, as it does on a built chart.
        chart_state_.history = nullptr;
        chart_state_.reference = reference;
        chart_given_ = true;
        return;
    }
    chart_->set_history(nullptr, reference);
}

// Looks rows up by caption text and goes through the whole list. A name that matches no caption
// changes nothing.
void TerminalTab::set_stat_row(const QString& name, const QString& text, const QString& style) {
    for (StatRow& row : stat_rows_) {
        if (row.name != name) continue;
        row.value->setText(text);
        set_style_name(row.value, style);
    }
}

// Puts every part of the header, stats and depth cards back to its blank state, so nothing of the
// previous item remains. The name is the line shown in place of an item name. The badge is hidden
// here and shown again by fill_item_stats.
void TerminalTab::show_empty_stats(const QString& name) {
    item_name_->set_full_text(name);
    note_line_->set_full_text(QString());
    price_->setText(theme::dashText);
    change_->clear();
    badge_->hide();
    for (const StatRow& row : stat_rows_)
        set_stat_row(row.name, theme::dashText, stat_style);
    depth_->set_levels({});
    depth_note_->set_full_text(default_depth_note);
}

void TerminalTab::fill_item_stats() {
    // The name label is made in build_chart_pane, so a null here means that the tab has not been
    // built.
    if (item_name_ == nullptr) return;
    const hub::AuctionSnapshot* snap = page_.snapshot().get();
    const std::int64_t item = page_.chosen_item_;
    // A missing link, be it the snapshot, its summaries, the chosen item or its row in the shown
    // house, leads to a null row and so to the one empty state below.
    const lw::V2HouseSummary* summary = snap != nullptr && !snap->summaries.empty() ? snap->shown_summary() : nullptr;
    const lw::V2SummaryItem* row = summary != nullptr && item != 0 ? lw::find_summary_row(*summary, item) : nullptr;
    // Comes before the early return, so the tile is brought up to date even when the item has no
    // row.
    page_.tint_item_tile();
    if (row == nullptr) {
        // Tells apart having data but no listed item chosen from having no house data at all, so
        // the player sees which of the two it is.
        const bool has_summary = snap != nullptr && snap->has_house_summary;
        show_empty_stats(has_summary ? QStringLiteral("Pick an item") : QStringLiteral("No auction house data yet"));
        return;
    }

    // From here on the snapshot and the row are not null, but the catalogue may still be absent or
    // lack the item; item_note_line takes a null entry for that.
    const lw::V2CatalogItem* catalog_item = snap->catalog ? lw::find_catalog_item(*snap->catalog, item) : nullptr;
    item_name_->set_full_text(QString::fromStdString(snap->item_display_name(item)));
    note_line_->set_full_text(item_note_line(catalog_item, item));

    const lw::SummaryFigures figures = lw::summary_figures(*row);
    const lw::PriceSource source = snap->item_source_line(item);
    // A source price below 1 copper counts as no price, and the header falls back to the lowest
    // price of the summary row.
    price_->setText(QString::fromStdString(lw::money_text(source.price >= 1 ? source.price : figures.lowest)));
    // The figure is held in hundredths of a percent: 1250 becomes 12.5.
    const double day_change = static_cast<double>(figures.change_24h) / 100.0;
    change_->setText(snap->totals.has_day_history ? signed_percent_text(day_change, 1) + QStringLiteral(" 24h")
                                                  : QStringLiteral("Building history"));
    set_style_name(change_, change_style(day_change));
    badge_->setText(source_age_text(source));
    set_style_name(badge_, source.from_scan ? QStringLiteral("aucBadgeLive") : QStringLiteral("aucBadgeApi"));
    badge_->show();

    // The page may still hold the history of a previously chosen item. It is used only if it
    // belongs to this one, so that one item's indicators are never worked out from another's
    // prices.
    const lw::V2ItemHistory* history =
        page_.held_history() != nullptr && page_.held_history_item() == item ? page_.held_history().get() : nullptr;
    const lw::ChartIndicators indicators = lw::chart_indicators(*row, history);
    // The captions returned by stat_texts are those the labels were built with, so each text finds
    // its own row.
    for (const StatText& stat : stat_texts(figures, indicators, history != nullptr, snap->totals))
        set_stat_row(stat.caption, stat.text, stat.style);

    // Without a history the chart gets an empty list, which takes away the levels of the item
    // shown before.
    depth_->set_levels(history != nullptr ? history->depth : std::vector<lw::V2DepthRow>{});
    depth_note_->set_full_text(history != nullptr && !history->depth.empty()
                                   ? QString::fromStdString(lw::group_digits(indicators.near_lowest_units)) +
                                         QStringLiteral(" units within 10% of the lowest")
                                   : default_depth_note);
}

}  // namespace hubui::auc
