/*
 * Shows the items of the shown house in a filtered, sorted table and, on a second page, the
 * crafting margins. The item rows go from the snapshot through the market model and the market
 * proxy to the table; the crafts take a like path through a model and a sort proxy of their own.
 * The search, category and preset controls act on the proxy and the table's sort and never on the
 * model, so fill can replace the rows without touching them. build must come first, and whatever
 * changes the rows or the filter has to refresh the item count.
 */
#include "ui/auction/tabs/screener_tab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "auction/money/money_text.h"
#include "ui/auction/delegates/text_cell_delegate.h"
#include "ui/auction/models/craft_model.h"
#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/proxies/market_proxy.h"
#include "ui/auction/proxies/screener_presets.h"
#include "ui/auction/proxies/sort_proxy.h"
#include "ui/auction/tabs/change_columns.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/item_table.h"
#include "ui/auction/widgets/page_widgets.h"

namespace hubui::auc {
namespace {

constexpr int item_base_width = 170;
// Shared by the recipe and the prices columns, so both start from the same base width.
constexpr int craft_flex_base = 190;
// This and the next are column numbers of the craft model.
constexpr int recipe_section = 0;
constexpr int prices_section = 8;

// Each name is both the text the player sees and the value given to the proxy's filter, so
// rewording one here changes what is matched.
const char* const categories[] = {"Herbs",           "Ore & Bars", "Consumables", "Enchants", "Trade Goods",
                                  "Equipment (BoE)", "Recipes",    "Containers",  "Other"};

// Gives a view the common style name and a layout without margins; the tab's body and both of its
// views use it, so they line up.
QVBoxLayout* view_layout(QWidget* view) {
    view->setObjectName(QStringLiteral("aucView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("aucCaption"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString group(qsizetype n) { return QString::fromStdString(lw::group_digits(static_cast<std::int64_t>(n))); }

}  // namespace

ScreenerTab::ScreenerTab(AuctionsPage& page) : page_(page) {}

ScreenerTab::~ScreenerTab() = default;

// Makes the row of view buttons, then the two views, and connects the controls last, when all the
// widgets they reach exist.
QWidget* ScreenerTab::build(QWidget* parent) {
    widget_ = new QWidget;
    QScrollArea* scroll = wrap_in_scroll(widget_);
    scroll->setParent(parent);
    auto* layout = view_layout(widget_);

    auto* switch_row = new QHBoxLayout;
    switch_row->setSpacing(6);
    // The tab is no QObject, so the page is the parent of the button group, the models and the
    // proxies.
    view_switch_ = new QButtonGroup(&page_);
    view_switch_->setExclusive(true);
    // The ids double as page numbers of the stack: 0 is the screener, 1 the crafting margins. The
    // order of the names must match the order in which the views are added below.
    int id = 0;
    for (const QString& name : {QStringLiteral("Screener"), QStringLiteral("Crafting Margins")}) {
        QPushButton* button = make_segment_button(name, true);
        view_switch_->addButton(button, id++);
        switch_row->addWidget(button);
    }
    // Checking a button in code sends no idClicked, but the stack already shows page 0, the first
    // one added, so button and page agree.
    view_switch_->button(0)->setChecked(true);
    switch_row->addStretch();
    layout->addLayout(switch_row);

    auto* views = new QStackedWidget;
    // Each of these adds one page to the stack, so swapping them would make each button open the
    // other view.
    build_screener_view(views);
    build_craft_view(views);
    layout->addWidget(views, 1);
    connect_controls();

    scroll->setObjectName(QStringLiteral("aucScreener"));
    scroll->setAccessibleName(QStringLiteral("Screener"));
    // Passes the clicked button's id straight on as the page number.
    QObject::connect(view_switch_, &QButtonGroup::idClicked, views, &QStackedWidget::setCurrentIndex);
    return scroll;
}

void ScreenerTab::build_screener_view(QStackedWidget* views) {
    auto* view = new QWidget;
    auto* layout = view_layout(view);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("Find an item"));
    search_->setAccessibleName(QStringLiteral("Find an item"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(150);
    search_->setMaximumWidth(280);
    filters->addWidget(search_);
    filters->addWidget(caption(QStringLiteral("CATEGORY")));
    category_ = new QComboBox;
    category_->setAccessibleName(QStringLiteral("Category"));
    // The first entry stands for no choice of category; the handler in connect_controls passes on
    // an entry's data, not its label.
    category_->addItem(QStringLiteral("All categories"), QString());
    for (const char* name : categories)
        category_->addItem(QString::fromUtf8(name), QString::fromUtf8(name));
    filters->addWidget(category_);
    filters->addWidget(caption(QStringLiteral("SHOW")));
    preset_ = new QComboBox;
    preset_->setAccessibleName(QStringLiteral("Show"));
    // The preset number is kept as item data, and the handler reads it from there rather than
    // relying on the row.
    for (int preset = 0; preset < screener_preset_count; ++preset)
        preset_->addItem(screener_preset_name(preset), preset);
    filters->addWidget(preset_);
    filters->addStretch();
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("aucNote"));
    count_->setTextFormat(Qt::PlainText);
    filters->addWidget(count_);
    layout->addLayout(filters);

    // Only the model holds the items. The proxy filters and sorts on top of it, and the table sees
    // the proxy, which is why the count compares the two.
    market_model_ = new MarketModel(screener_columns, &page_);
    market_proxy_ = new MarketProxy(&page_);
    market_proxy_->setSourceModel(market_model_);
    market_table_ = make_item_table(market_proxy_, true);
    market_table_->setObjectName(QStringLiteral("aucScreenerTable"));
    market_table_->setAccessibleName(QStringLiteral("Items"));
    // Every text cell but the item's and the trend's, which have delegates of their own.
    market_table_->setItemDelegate(new TextCellDelegate(market_table_));
    setup_market_table(market_table_, market_model_, item_base_width);
    // Preset 0 is the one the box opens on, so the table starts in that preset's order; the
    // handler isn't connected yet and can't do it. The column number comes from the model but is
    // used on the proxy's table, which needs both to number their columns alike.
    market_table_->sortByColumn(market_model_->column_of(screener_preset_sort_column(0)), Qt::DescendingOrder);
    layout->addWidget(market_table_, 1);
    views->addWidget(view);
}

void ScreenerTab::build_craft_view(QStackedWidget* views) {
    auto* view = new QWidget;
    auto* layout = view_layout(view);
    auto* note = new QLabel(
        QStringLiteral("What one craft costs and what its output is listed for in this auction house, after the "
                       "house's cut. From asking prices, not sales. A reagent with no auction price (vendors sell "
                       "some) is named in the last column, and the profit is then left open."));
    note->setObjectName(QStringLiteral("aucNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);

    // The crafts have no search or category, so a proxy for sorting is enough here.
    craft_model_ = new CraftModel(&page_);
    craft_proxy_ = new SortProxy(&page_);
    craft_proxy_->setSourceModel(craft_model_);
    craft_table_ = make_item_table(craft_proxy_, true);
    craft_table_->setItemDelegate(new TextCellDelegate(craft_table_));
    craft_table_->setObjectName(QStringLiteral("aucCraftTable"));
    craft_table_->setAccessibleName(QStringLiteral("Crafting Margins"));
    set_flex_columns(craft_table_, {{recipe_section, craft_flex_base}, {prices_section, craft_flex_base}}, {1, 4});
    // Unsorted until the player clicks a header: the rows keep the snapshot's order.
    craft_table_->sortByColumn(-1, Qt::AscendingOrder);
    layout->addWidget(craft_table_, 1);
    views->addWidget(view);
}

void ScreenerTab::connect_controls() {
    // The boxes were filled before these connections, so building fires none of them.
    QObject::connect(search_, &QLineEdit::textChanged, &page_, [this](const QString& text) {
        // The filter goes first, because the count reads the proxy's rows right after.
        market_proxy_->set_text(text);
        update_screener_count();
    });
    QObject::connect(category_, &QComboBox::currentIndexChanged, &page_, [this](int index) {
        // Search, category and preset are separate settings of the proxy; changing one leaves the
        // other two as they were.
        market_proxy_->set_category(category_->itemData(index).toString());
        update_screener_count();
    });
    QObject::connect(preset_, &QComboBox::currentIndexChanged, &page_, [this](int index) {
        const int preset = preset_->itemData(index).toInt();
        // The preset selects the rows, and the sort then puts them in order, highest first. The
        // player may sort otherwise afterwards; that lasts until another preset is picked.
        market_proxy_->set_preset(preset);
        // A screen brings its own order, whatever column the player sorted by before.
        market_table_->sortByColumn(market_model_->column_of(screener_preset_sort_column(preset)), Qt::DescendingOrder);
        update_screener_count();
    });
    // Every item table opens its item in the Item Terminal on a double-click (a click only selects
    // the row), the same way on every tab.
    QObject::connect(market_table_, &QAbstractItemView::doubleClicked, &page_,
                     [this](const QModelIndex& index) { page_.open_in_terminal(index); });
    // As with the item table, the index handed over belongs to the proxy the table shows, not to
    // the model behind it.
    QObject::connect(craft_table_, &QAbstractItemView::doubleClicked, &page_,
                     [this](const QModelIndex& index) { page_.open_in_terminal(index); });
}

// Can be called with or without a snapshot; without one, both tables become empty. The controls
// are not read or reset here: the proxies apply the standing filter and sort to the new rows.
void ScreenerTab::fill() {
    const std::shared_ptr<const hub::AuctionSnapshot>& snapshot = page_.snapshot();
    // Set before the rows come, so that no change of every cell is announced over them.
    const ChangeColumns shown = shown_change_columns(snapshot.get());
    // The day and week change columns are set from the same snapshot whose rows follow.
    market_model_->set_change_columns(shown.day, shown.week);
    // Shares the snapshot's rows, as the terminal's list does: no copy of 100,000 rows per table.
    market_model_->share_rows(snapshot != nullptr ? MarketModel::SharedRows(snapshot, &snapshot->item_rows)
                                                  : MarketModel::SharedRows());
    // New rows can change both the total and the number that pass the filter.
    update_screener_count();
    // The page holds the snapshot while the rows show (a hidden Screener fills again before it is
    // shown); the lookup keeps no snapshot alive that the page has let go.
    CraftModel::NameLookup names = [weak = std::weak_ptr<const hub::AuctionSnapshot>(snapshot)](qint64 item) {
        // Held for the length of one lookup, so the snapshot can't vanish while its name is being
        // read. Once it is gone, the lookup answers with an empty name.
        const std::shared_ptr<const hub::AuctionSnapshot> held = weak.lock();
        return held != nullptr ? held->item_display_name(item) : std::string();
    };
    // Unlike the item rows, the crafts are copied into the model, so the craft rows themselves
    // don't depend on the snapshot staying alive; their names do, through the lookup.
    craft_model_->set_rows(snapshot != nullptr ? snapshot->crafts : std::vector<lw::CraftRow>(), std::move(names));
}

// The proxy and the table are not told that the rows are gone, so they still count on the old
// ones. The table must stay out of view and fill must run before it is shown again. The craft rows
// are left in place.
void ScreenerTab::drop_rows() { market_model_->drop_rows_unannounced(); }

// Compares the rows that pass the proxy's filter with all rows of the model, so it must run after
// either has changed.
void ScreenerTab::update_screener_count() {
    const int shown = market_proxy_->rowCount();
    const int total = market_model_->rowCount();
    // Equal numbers mean that nothing is hidden, even if a filter is set, and a single number is
    // enough: "1 item" or "800 items". Otherwise both are given, as in "120 of 800 items".
    if (shown == total) {
        count_->setText(group(total) + (total == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
    } else {
        count_->setText(group(shown) + QStringLiteral(" of ") + group(total) + QStringLiteral(" items"));
    }
}

}  // namespace hubui::auc
