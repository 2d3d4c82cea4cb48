/*
 * Builds the widgets of the market overview once and then refills them from the page's current
 * snapshot. The build step creates tiles, heat cells and two movers tables, keeping pointers to
 * the parts that change. The fill step writes new texts, colours and rows into those same widgets,
 * so it must run after the build. Tiles, heat cells and movers are matched to their data by index
 * alone, which makes the order of creation part of the contract between the two steps. A missing
 * snapshot is accepted and empties the movers tables.
 */
#include "ui/auction/tabs/overview_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/auction/models/market_columns.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/tabs/change_columns.h"
#include "ui/auction/tabs/overview_texts.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/heat_frame.h"
#include "ui/auction/widgets/item_table.h"
#include "ui/auction/widgets/page_widgets.h"
#include "ui/theme/color_math.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// In the order of the values overview_tiles returns, since fill pairs title and value by index.
const char* const tile_titles[] = {"ITEMS LISTED", "LISTED SUPPLY VALUE", "EST. TURNOVER (24H)", "BREADTH (24H)"};
// The index of a name is also the number fill passes to heat_texts, so reordering this list alone
// would put a category's figures under another's name.
const char* const category_names[] = {"Herbs",           "Ore & Bars", "Consumables", "Enchants", "Trade Goods",
                                      "Equipment (BoE)", "Recipes",    "Containers",  "Other"};
constexpr int movers_item_base = 150;
constexpr int movers_min_height = 150;

// The label is made without a parent; the layout it is added to gives it one. Text is left out for
// labels that fill writes later.
ElidedLabel* elided(const QString& name, const QString& text = QString()) {
    auto* label = new ElidedLabel;
    label->setObjectName(name);
    label->set_full_text(text);
    return label;
}

}  // namespace

OverviewTab::OverviewTab(AuctionsPage& page) : page_(page) {}

OverviewTab::~OverviewTab() = default;

// Returns the scroll area, not the body inside it, as the widget to place in the page. A second
// call would append two more movers tables, while fill would go on feeding the first two.
QWidget* OverviewTab::build(QWidget* parent) {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucScrollBody"));
    QScrollArea* scroll = wrap_in_scroll(widget_);
    scroll->setParent(parent);
    auto* body = new QVBoxLayout(widget_);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(10);

    auto* tile_row = new QHBoxLayout;
    tile_row->setSpacing(10);
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i] = add_stat_tile(tile_row, QString::fromUtf8(tile_titles[i]));
    body->addLayout(tile_row);

    auto* heading = new QHBoxLayout;
    heading->addWidget(make_section_title(QStringLiteral("Category Heatmap")));
    heading->addWidget(
        elided(QStringLiteral("aucNote"),
               QStringLiteral("24-hour change of each category, weighted by listed value. Listings, not sales.")),
        1);
    body->addLayout(heading);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        HeatCell& cell = cells_[i];
        cell.frame = new HeatFrame;
        // The style sheet made in fill selects on this name; changing it here alone would leave
        // the cells without their colours.
        cell.frame->setObjectName(QStringLiteral("aucHeat"));
        cell.frame->setMinimumHeight(86);
        auto* lines = new QVBoxLayout(cell.frame);
        lines->setContentsMargins(14, 9, 14, 9);
        lines->setSpacing(1);
        auto* top = new QHBoxLayout;
        cell.name = elided(QStringLiteral("heatName"), QString::fromUtf8(category_names[i]));
        top->addWidget(cell.name, 1);
        cell.change = new QLabel(theme::dashText);
        cell.change->setObjectName(QStringLiteral("heatChange"));
        // Keeps QLabel from detecting markup in the text and rendering it as rich text.
        cell.change->setTextFormat(Qt::PlainText);
        top->addWidget(cell.change);
        lines->addLayout(top);
        for (ElidedLabel*& line : cell.lines) {
            line = elided(QStringLiteral("heatSub"));
            lines->addWidget(line);
        }
        // Row by row, three to a row: cell 5 lands in row 1, column 2.
        grid->addWidget(cell.frame, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    body->addLayout(grid);

    auto* movers_row = new QHBoxLayout;
    movers_row->setSpacing(10);
    // Gainers have to be added first, because fill gives its rows to the movers by index: 0 for
    // gainers, 1 for losers.
    add_movers_table(movers_row, QStringLiteral("Top Gainers (24h)"));
    add_movers_table(movers_row, QStringLiteral("Top Losers (24h)"));
    body->addLayout(movers_row, 1);

    scroll->setObjectName(QStringLiteral("aucOverview"));
    scroll->setAccessibleName(QStringLiteral("Market Overview"));
    return scroll;
}

// Adds one entry each to the lists of notes, models and tables, so an index means the same card in
// all three.
void OverviewTab::add_movers_table(QBoxLayout* row, const QString& title) {
    QFrame* card = make_card();
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(make_section_title(title));
    ElidedLabel* note = elided(QStringLiteral("aucNote"));
    // A hidden widget takes no room in its layout, so the table moves up until fill has a note to
    // show.
    note->hide();
    layout->addWidget(note);
    movers_notes_.push_back(note);

    auto* model = new MarketModel(overview_columns, &page_);
    movers_.push_back(model);
    FlexTable* table = make_item_table(model, false);
    setup_market_table(table, model, movers_item_base);
    table->setMinimumHeight(movers_min_height);
    table->setAccessibleName(title);
    movers_tables_.push_back(table);
    // Every item table opens its item in the Item Terminal on a double-click, the movers too: a
    // click only selects the row, as in the Screener and the terminal's own list.
    QObject::connect(table, &QAbstractItemView::doubleClicked, &page_,
                     [this](const QModelIndex& index) { page_.open_in_terminal(index); });
    layout->addWidget(table, 1);
    row->addWidget(card, 1);
}

// Needs build to have run: before it the tile and cell pointers are null and the movers list is
// empty.
void OverviewTab::fill() {
    const hub::AuctionSnapshot* snapshot = page_.snapshot().get();
    const std::array<TileText, 4> tiles = overview_tiles(snapshot);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i].first->setText(tiles[i].value);
        tiles_[i].second->set_full_text(tiles[i].note);
    }

    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const HeatTexts texts = heat_texts(snapshot, i);
        HeatCell& cell = cells_[i];
        cell.change->setText(texts.change);
        for (std::size_t line = 0; line < cell.lines.size(); ++line)
            cell.lines[line]->set_full_text(texts.lines[line]);
        // Setting a sheet polishes the cell and its labels again, a few milliseconds a cell; a sync
        // from what is kept (each visit of the page, a watchlist saved) leaves every colour as it was.
        const QString sheet =
            QStringLiteral("QFrame#aucHeat { background: ") + theme::css_color(texts.colour) + QStringLiteral("; }");
        if (cell.frame->styleSheet() != sheet) cell.frame->setStyleSheet(sheet);
    }

    // Without a snapshot both tables get an empty list, so rows of an earlier one do not stay on
    // screen.
    movers_[0]->set_rows(snapshot != nullptr ? snapshot->gainers : std::vector<lw::MarketRow>());
    movers_[1]->set_rows(snapshot != nullptr ? snapshot->losers : std::vector<lw::MarketRow>());

    // This answer is all that guards the dereference of the snapshot in the note, so
    // building_history must return false for null.
    const bool building = building_history(snapshot);
    const QString note =
        building ? QStringLiteral("Building history. ") + history_note(*snapshot) + QLatin1Char('.') : QString();
    for (ElidedLabel* label : movers_notes_) {
        label->set_full_text(note);
        label->setVisible(building);
    }

    // Both movers tables get the same pair of flags, so their columns always agree.
    const ChangeColumns shown = shown_change_columns(snapshot);
    for (MarketModel* model : movers_)
        model->set_change_columns(shown.day, shown.week);
}

}  // namespace hubui::auc
