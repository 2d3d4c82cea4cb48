/*
 * Shows the player's own auction results for a chosen period and character. Each choice runs the
 * same path: current_filter reads the controls, the ledger view is computed anew from the page's
 * portfolio data, and fill_tiles hands its parts to the tiles, the chart and the two tables. No
 * result is kept here between fills; the choice itself lives in the widgets. build must run before
 * the other methods, which use the widgets it makes. New portfolio data goes through
 * show_portfolio, which remakes the character picker before filling.
 */
#include "ui/auction/tabs/portfolio_tab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "auction/portfolio/ledger_view.h"
#include "ui/auction/charts/pnl_chart.h"
#include "ui/auction/delegates/item_delegate.h"
#include "ui/auction/models/pnl_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/tabs/portfolio_texts.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"
#include "ui/auction/widgets/item_table.h"
#include "ui/auction/widgets/page_widgets.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// In the order in which portfolio_tiles returns its texts, and as many as tiles_ has places: both
// are matched by index alone.
const char* const tile_titles[] = {"REVENUE", "SPEND", "REALIZED P&L (NET)", "SELL-THROUGH", "AVG SALE"};
// The tab opens on the last 30 days.
constexpr int first_period = 1;
// Stored as the picker's item data where the other entries hold a position in the portfolio's
// parts. Being negative, it can't be mistaken for one.
constexpr int all_characters = -1;
constexpr std::size_t pnl_row_limit = 10;
// The place in tiles_ of the one tile whose style follows the sign of its value.
constexpr int realized_tile = 2;
// This and the next are column numbers of the model, not places on the screen.
constexpr int deposits_column = 4;
constexpr int realized_column = 5;

}  // namespace

PortfolioTab::PortfolioTab(AuctionsPage& page) : page_(page) {}

PortfolioTab::~PortfolioTab() = default;

QWidget* PortfolioTab::build(QWidget* parent) {
    widget_ = new QWidget;
    widget_->setObjectName(QStringLiteral("aucScrollBody"));
    QScrollArea* scroll = wrap_in_scroll(widget_);
    scroll->setParent(parent);
    auto* body = new QVBoxLayout(widget_);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(10);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(6);
    // The tab is no QObject, so the page is the parent here and the context of the connections
    // below.
    periods_ = new QButtonGroup(&page_);
    periods_->setExclusive(true);
    int id = 0;
    // The button ids 0 to 3 are the period numbers that current_filter puts into the filter, so
    // the order of these names matters.
    for (const char* name : {"7d", "30d", "90d", "All-Time"}) {
        QPushButton* button = make_segment_button(QString::fromUtf8(name), true);
        periods_->addButton(button, id++);
        choices->addWidget(button);
    }
    // Opens on 30 days, as the buttons show, rather than on all time.
    periods_->button(first_period)->setChecked(true);
    choices->addSpacing(10);
    auto* caption = new QLabel(QStringLiteral("CHARACTER"));
    caption->setObjectName(QStringLiteral("aucCaption"));
    caption->setTextFormat(Qt::PlainText);
    choices->addWidget(caption);
    characters_ = new QComboBox;
    characters_->setAccessibleName(QStringLiteral("Character"));
    characters_->setMinimumWidth(220);
    // The picker has this entry from the start, so a filter can be read before any portfolio data
    // has come.
    characters_->addItem(QStringLiteral("All characters"), all_characters);
    choices->addWidget(characters_);
    choices->addStretch();
    export_ = new QPushButton(QStringLiteral("Export CSV"));
    export_->setObjectName(QStringLiteral("aucQuiet"));
    export_->setToolTip(
        QStringLiteral("Save your own auction ledger as a CSV file. Only your own record is exported, never "
                       "Blizzard's data."));
    choices->addWidget(export_);
    body->addLayout(choices);

    auto* note = new QLabel(
        QStringLiteral("Realized P&L comes only from your own auction ledger, recorded in the game by Corvane Zovor. "
                       "It has no time limit and is never mixed with Blizzard's data."));
    note->setObjectName(QStringLiteral("aucNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    body->addWidget(note);

    auto* tile_row = new QHBoxLayout;
    tile_row->setSpacing(10);
    // One title per place in tiles_; each place keeps the value label and the note label that
    // fill_tiles writes to.
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i] = add_stat_tile(tile_row, QString::fromUtf8(tile_titles[i]));
    body->addLayout(tile_row);

    chart_ = new PnlChart;
    chart_->setMinimumHeight(170);
    body->addWidget(chart_, 2);

    auto* tables = new QHBoxLayout;
    tables->setSpacing(10);
    winners_ = add_pnl_table(tables, QStringLiteral("Winners"));
    losers_ = add_pnl_table(tables, QStringLiteral("Losers"));
    body->addLayout(tables, 2);

    // The player's choice: the figures again, and why they may be incomplete.
    const auto refill = [this] {
        // Reads both controls again, so it doesn't matter which of them changed.
        fill_tiles();
        page_.report_portfolio_failure();
    };
    // idClicked comes from the player's clicks and not from setChecked, so choosing the opening
    // period in code fills nothing.
    QObject::connect(periods_, &QButtonGroup::idClicked, &page_, refill);
    // Unlike the buttons' signal, this one also fires when code changes the index, which is why
    // show_portfolio blocks the picker while filling it.
    QObject::connect(characters_, &QComboBox::currentIndexChanged, &page_, refill);
    QObject::connect(export_, &QPushButton::clicked, &page_, [this] {
        // The callback may be unset. The filter is read at the moment of the click, so the export
        // follows the period and character then chosen.
        if (page_.callbacks().export_requested) page_.callbacks().export_requested(current_filter());
    });

    scroll->setObjectName(QStringLiteral("aucPortfolio"));
    scroll->setAccessibleName(QStringLiteral("Portfolio P&L"));
    return scroll;
}

// Makes one titled card with its table and returns the model, which is all fill_tiles needs to
// change the rows. The model belongs to the page; both tables are set up alike and differ in title
// and rows.
PnlModel* PortfolioTab::add_pnl_table(QBoxLayout* row, const QString& title) {
    QFrame* card = make_card();
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(make_section_title(title));
    auto* model = new PnlModel(&page_);
    FlexTable* table = make_item_table(model, false);
    table->setAccessibleName(title);
    // The model has a deposits column, but these tables leave it out. Hiding it keeps the numbers
    // of the other columns as they are.
    table->setColumnHidden(deposits_column, true);
    // Item, Realized P&L, Units, Revenue, Cost.
    table->horizontalHeader()->moveSection(realized_column, 1);
    // Moving a header section changes what is seen, not the model's numbering, so column 0 is
    // still the item here.
    table->setItemDelegateForColumn(0, new ItemDelegate(table));
    set_flex_columns(table, {{0, 140}}, {1});
    table->setMinimumSize(300, 120);
    layout->addWidget(table, 1);
    row->addWidget(card, 1);
    return model;
}

lw::PortfolioFilter PortfolioTab::current_filter() const {
    lw::PortfolioFilter filter;
    // The id is -1 when no button is checked; the next line turns this, like any id outside 0 to
    // 3, into the opening period.
    const int checked = periods_->checkedId();
    filter.period = checked >= 0 && checked <= 3 ? checked : first_period;
    // A position in the parts of the page's portfolio. It fits just the data the picker was filled
    // from, so show_portfolio has to follow whenever the page takes new data; the bounds check
    // below would not notice parts that merely changed places.
    const int index = characters_->currentData().toInt();
    const std::shared_ptr<const hub::PortfolioData>& data = page_.portfolio();
    // For all characters (-1), no data or a position past the end, the filter's character stays as
    // constructed.
    if (data != nullptr && index >= 0 && static_cast<std::size_t>(index) < data->parts.size()) {
        const lw::CharacterId& who = data->parts[static_cast<std::size_t>(index)].id;
        filter.character.flavor = who.flavor;
        filter.character.account = who.account;
        filter.character.realm = who.realm;
        filter.character.name = who.name;
    }
    return filter;
}

void PortfolioTab::show_portfolio() {
    // Asked before the picker is cleared, since clearing loses the choice.
    const bool had_choice = characters_->currentData().isValid();
    // Remembered by its label, because a character's position may differ in the new data. If the
    // chosen one was part 1 and is now part 0, its label is found in row 1 and brings the new
    // position 0 with it.
    const QString chosen = characters_->currentText();
    {
        // Filling the picker is no choice of the player's; the tiles are filled once below.
        const QSignalBlocker blocker(characters_);
        characters_->clear();
        characters_->addItem(QStringLiteral("All characters"), all_characters);
        const std::shared_ptr<const hub::PortfolioData>& data = page_.portfolio();
        if (data != nullptr) {
            for (std::size_t i = 0; i < data->parts.size(); ++i)
                characters_->addItem(character_label(data->parts[i]), static_cast<int>(i));
        }
        // findText gives -1 for a character that is gone, and the picker then falls back to row 0,
        // all characters.
        const int again = had_choice ? characters_->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
        characters_->setCurrentIndex(again >= 0 ? again : 0);
    }
    fill_tiles();
}

// Safe to call at any time after build, with or without data, and it writes every tile, the chart
// and both tables each time, so nothing of an earlier choice stays on show.
void PortfolioTab::fill_tiles() {
    const std::shared_ptr<const hub::PortfolioData>& data = page_.portfolio();
    // Depends on there being any character's ledger, not on the chosen period, so the button stays
    // on for a period without sales.
    export_->setEnabled(data != nullptr && !data->parts.empty());
    QLabel* realized = tiles_[realized_tile].first;
    if (data == nullptr) {
        for (const auto& [value, note] : tiles_) {
            value->setText(theme::dashText);
            note->set_full_text(QString());
        }
        // An earlier profit or loss may have left its colour style on this label; the dash must
        // not wear it.
        set_style_name(realized, QStringLiteral("aucValue"));
        chart_->set_days({});
        winners_->set_rows({});
        losers_->set_rows({});
        return;
    }
    // The filter, the page's time for the portfolio and the row limit go in together, so tiles,
    // chart and tables come from one view and agree with each other.
    const lw::LedgerView view =
        lw::auction_ledger_view(data->parts, current_filter(), page_.portfolio_time(), pnl_row_limit);
    const std::array<TileText, 5> tiles = portfolio_tiles(view);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i].first->setText(tiles[i].value);
        tiles_[i].second->set_full_text(tiles[i].note);
    }
    set_style_name(realized, realized_style(view.realized));
    chart_->set_days(view.days);
    // Used just to name items the ledger has no name for; it may be null, which pnl_model_rows
    // allows.
    const hub::AuctionSnapshot* snapshot = page_.snapshot().get();
    winners_->set_rows(pnl_model_rows(view.winners, snapshot));
    losers_->set_rows(pnl_model_rows(view.losers, snapshot));
}

}  // namespace hubui::auc
