#include "ui/auction/page/auctions_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "prices/settings/price_credit.h"
#include "ui/auction/page/page_style.h"
#include "ui/auction/page/tab_slot.h"
#include "ui/auction/tabs/overview_tab.h"
#include "ui/auction/tabs/portfolio_tab.h"
#include "ui/auction/tabs/screener_tab.h"
#include "ui/auction/tabs/terminal_tab.h"
#include "ui/auction/tabs/watchlist_tab.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/page_widgets.h"

namespace hubui::auc {
namespace {

constexpr int house_picker_min_width = 250;

}  // namespace

AuctionsPage::AuctionsPage(Callbacks callbacks, QWidget* parent) : QWidget(parent), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("auctionsPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(auctions_page_style_sheet());
    build_header();
    build_tabs();
    connect_controls();
    tab_group_->button(0)->setChecked(true);
    fill_house_picker();
    // Their empty state is a fill, which they get once they are made; the Item Terminal and the
    // Screener show what they were built with until a snapshot comes.
    for (const int id : {overview_id, watchlist_id, portfolio_id})
        tabs_[static_cast<std::size_t>(id)].stale = true;
}

AuctionsPage::~AuctionsPage() {
    // The widgets go while the tabs whose handlers they call still exist.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
}

void AuctionsPage::build_header() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 18, 24, 12);
    main->setSpacing(10);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(10);
    title_row->addWidget(plain_label(QStringLiteral("Auctions"), QStringLiteral("aucTitle")));
    title_row->addStretch();
    title_row->addWidget(plain_label(QStringLiteral("REGION"), QStringLiteral("aucCaption")));
    region_ = new QComboBox;
    region_->setAccessibleName(QStringLiteral("Region"));
    for (const char* code : {"us", "eu", "kr", "tw"}) {
        const QString text = QString::fromLatin1(code);
        region_->addItem(text.toUpper(), text);
    }
    region_->setMinimumWidth(72);
    title_row->addWidget(region_);
    title_row->addWidget(plain_label(QStringLiteral("AUCTION HOUSE"), QStringLiteral("aucCaption")));
    house_ = new QComboBox;
    house_->setAccessibleName(QStringLiteral("Auction house"));
    // Wide enough for most house names; no wider, so that the header fits the page at the window's
    // minimum size. Longer names widen it while there is room.
    house_->setMinimumWidth(house_picker_min_width);
    house_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    title_row->addWidget(house_);
    refresh_ = new QPushButton(QStringLiteral("Refresh"));
    refresh_->setObjectName(QStringLiteral("aucRefresh"));
    refresh_->setMinimumWidth(110);
    refresh_->setToolTip(
        QStringLiteral("Ask the price server now. Corvane Hub also checks by itself once an hour, when Blizzard's data "
                       "is refreshed."));
    title_row->addWidget(refresh_);
    main->addLayout(title_row);

    auto* house_row = new QHBoxLayout;
    house_row->setSpacing(10);
    house_line_ = new ElidedLabel;
    house_line_->setObjectName(QStringLiteral("aucYourHouse"));
    house_row->addWidget(house_line_, 1);
    claim_ = new QPushButton(QStringLiteral("Use this as my house"));
    claim_->setObjectName(QStringLiteral("aucClaim"));
    claim_->setToolTip(QStringLiteral("You are only looking at this house. Pick the realm it is yours on."));
    claim_menu_ = new QMenu(claim_);
    claim_->setMenu(claim_menu_);
    claim_->hide();
    house_row->addWidget(claim_);
    automatic_ = new QPushButton(QStringLiteral("Back to automatic"));
    automatic_->setObjectName(QStringLiteral("aucAutomatic"));
    automatic_->setToolTip(QStringLiteral("Let Corvane Hub find your house from your own scans again."));
    automatic_->hide();
    house_row->addWidget(automatic_);
    main->addLayout(house_row);

    auto* status_row = new QHBoxLayout;
    status_row->setSpacing(12);
    age_ = plain_label(QStringLiteral("No Blizzard data yet"), QStringLiteral("aucAge"));
    status_row->addWidget(age_);
    status_ = new ElidedLabel;
    status_->setObjectName(QStringLiteral("aucStatus"));
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status_row->addWidget(status_, 1);
    main->addLayout(status_row);
}

void AuctionsPage::build_tabs() {
    auto* main = static_cast<QVBoxLayout*>(layout());
    auto* tab_row = new QHBoxLayout;
    tab_row->setSpacing(4);
    tab_group_ = new QButtonGroup(this);
    tab_group_->setExclusive(true);
    // A doubled ampersand shows as one.
    const QString names[] = {QStringLiteral("Market Overview"), QStringLiteral("Item Terminal"),
                             QStringLiteral("Screener"), QStringLiteral("Watchlist && Alerts"),
                             QStringLiteral("Portfolio P&&L")};
    int id = 0;
    for (const QString& name : names) {
        auto* button = new QPushButton(name);
        button->setObjectName(QStringLiteral("aucTab"));
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        tab_group_->addButton(button, id++);
        tab_row->addWidget(button);
    }
    tab_row->addStretch();
    main->addLayout(tab_row);

    stack_ = new QStackedWidget;
    overview_ = std::make_unique<OverviewTab>(*this);
    terminal_ = std::make_unique<TerminalTab>(*this);
    screener_ = std::make_unique<ScreenerTab>(*this);
    watchlist_tab_ = std::make_unique<WatchlistTab>(*this);
    portfolio_tab_ = std::make_unique<PortfolioTab>(*this);
    for (int id = 0; id < tab_count; ++id) {
        auto* slot = new TabSlot;
        slot->set_on_show([this, id] { tab_shown(id); });
        stack_->addWidget(slot);
        tabs_[static_cast<std::size_t>(id)].slot = slot;
    }
    main->addWidget(stack_, 1);

    const std::string credit = lw::price_credit_texts();
    footer_ = plain_label(QString::fromStdString(credit), QStringLiteral("aucFooter"));
    footer_->setWordWrap(true);
    main->addWidget(footer_);
}

void AuctionsPage::connect_controls() {
    connect(tab_group_, &QButtonGroup::idClicked, this, [this](int id) { show_tab(id); });
    connect(refresh_, &QPushButton::clicked, this, [this] {
        if (callbacks_.refresh_clicked) callbacks_.refresh_clicked();
    });
    // Only the player's picks: a refill from code never reports a choice.
    connect(region_, &QComboBox::activated, this, [this](int index) { region_picked(index); });
    connect(house_, &QComboBox::activated, this, [this](int index) { house_picked(index); });
    connect(automatic_, &QPushButton::clicked, this, [this] { back_to_automatic(); });
}

void AuctionsPage::apply_snapshot(std::shared_ptr<const hub::AuctionSnapshot> snapshot) {
    apply_snapshot(std::move(snapshot), watchlist_generation_);
}

void AuctionsPage::apply_snapshot(std::shared_ptr<const hub::AuctionSnapshot> snapshot,
                                  std::uint64_t watchlist_generation) {
    const bool place_changed = snapshot_ == nullptr || snapshot == nullptr || snapshot->region != snapshot_->region ||
                               snapshot->house_id != snapshot_->house_id;
    snapshot_ = std::move(snapshot);
    if (snapshot_ == nullptr) {
        watchlist_.clear();
    } else if (watchlist_generation >= watchlist_generation_) {
        watchlist_ = snapshot_->watchlist;
    }
    if (place_changed) {
        chosen_item_ = 0;
        history_.reset();
        history_item_ = 0;
        terminal_->show_no_history(snapshot_ != nullptr ? snapshot_->synced_at : 0);
    }
    fill_house_picker();
    refresh_tab(overview_id);
    follow_chosen_item();
    for (const int id : {terminal_id, screener_id, watchlist_id, portfolio_id})
        refresh_tab(id);
    report_portfolio_failure();
}

void AuctionsPage::set_status(const QString& text) { status_->set_full_text(text); }

void AuctionsPage::set_refreshing(bool busy) {
    refresh_->setEnabled(!busy);
    refresh_->setText(busy ? QStringLiteral("Refreshing...") : QStringLiteral("Refresh"));
}

void AuctionsPage::show_history(std::int64_t item, std::shared_ptr<const lw::V2ItemHistory> history,
                                const QString& message) {
    // An answer for an item the player has left since is of no use.
    if (item != chosen_item_) return;
    history_ = std::move(history);
    history_item_ = item;
    terminal_->show_history(message);
}

void AuctionsPage::show_portfolio(std::shared_ptr<const hub::PortfolioData> data, double now) {
    portfolio_ = std::move(data);
    portfolio_time_ = now;
    portfolio_asked_ = true;
    portfolio_unseen_ = true;
    refresh_tab(portfolio_id);
    report_portfolio_failure();
}

void AuctionsPage::report_portfolio_failure() {
    if (portfolio_ != nullptr && !portfolio_->ok) set_status(QString::fromStdString(portfolio_->message));
}

int AuctionsPage::watch_index(const WatchKey& key) const {
    for (std::size_t i = watchlist_.size(); i > 0; --i) {
        const lw::WatchItem& entry = watchlist_[i - 1];
        if (entry.itemId == key.item && entry.houseId == key.house) return static_cast<int>(i - 1);
    }
    return -1;
}

void AuctionsPage::change_watchlist(std::vector<lw::WatchItem> items) {
    watchlist_ = std::move(items);
    ++watchlist_generation_;
    if (callbacks_.watchlist_changed) callbacks_.watchlist_changed(watchlist_);
}

void AuctionsPage::show_tab(int id) {
    // Shown, the tab's slot makes the tab or fills it as it needs (tab_shown).
    stack_->setCurrentIndex(id);
    if (id != portfolio_id || portfolio_asked_) return;
    portfolio_asked_ = true;
    if (callbacks_.portfolio_wanted) callbacks_.portfolio_wanted();
}

QWidget* AuctionsPage::tab_widget(int id) const {
    if (id < 0 || id >= tab_count) return nullptr;
    return tabs_[static_cast<std::size_t>(id)].slot->tab();
}

void AuctionsPage::tab_shown(int id) {
    TabState& tab = tabs_[static_cast<std::size_t>(id)];
    const bool made = tab.slot->tab() != nullptr;
    QWidget* widget = made ? nullptr : build_tab(id);
    // A tab just made fills before it is shown: restyling widgets that were never polished costs
    // nothing, while each of the Market Overview's nine heat cells, restyled once shown, is
    // polished again with its labels.
    if (tab.stale) {
        tab.stale = false;
        fill_tab(id);
    }
    if (!made) tab.slot->hold(widget);
}

QWidget* AuctionsPage::build_tab(int id) {
    // Each tab is built in its slot from the start: every widget moved into the page's styled
    // tree has its looks worked out again, each label its text laid out again; for a whole tab
    // that doubled the cost of making it.
    QWidget* place = tabs_[static_cast<std::size_t>(id)].slot;
    switch (id) {
        case overview_id:
            return overview_->build(place);
        case terminal_id:
            return terminal_->build(place);
        case screener_id:
            return screener_->build(place);
        case watchlist_id:
            return watchlist_tab_->build(place);
        default:
            return portfolio_tab_->build(place);
    }
}

void AuctionsPage::fill_tab(int id) {
    switch (id) {
        case overview_id:
            overview_->fill();
            break;
        case terminal_id:
            terminal_->fill();
            break;
        case screener_id:
            screener_->fill();
            break;
        case watchlist_id:
            watchlist_tab_->fill();
            break;
        default:
            if (portfolio_unseen_) {
                portfolio_unseen_ = false;
                portfolio_tab_->show_portfolio();
            } else {
                portfolio_tab_->fill_tiles();
            }
            break;
    }
}

void AuctionsPage::refresh_tab(int id) {
    TabState& tab = tabs_[static_cast<std::size_t>(id)];
    tab.stale = true;
    // A tab not made yet fills once it is.
    if (tab.slot->tab() == nullptr) return;
    if (tab.slot->isVisible()) {
        tab.stale = false;
        fill_tab(id);
        return;
    }
    // One made but hidden fills when it is shown again; meanwhile its tables hold no rows of an
    // older snapshot, which the controller can then let go on its worker.
    if (id == terminal_id) terminal_->drop_rows();
    if (id == screener_id) screener_->drop_rows();
}

}  // namespace hubui::auc
