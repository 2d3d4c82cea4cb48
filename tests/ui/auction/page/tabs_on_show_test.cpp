// Each tab of the Auctions page is made the first time it is shown, and a tab that is hidden when
// a snapshot (or the portfolio) comes keeps what it showed until it is shown again: then it fills
// from the newest data, and shows exactly what it would have shown had it been in view all along
// (rows, sort, scroll, the chosen item), while the page still chose the item and asked for its
// history.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/ui/auction/support/market_snapshot.h"
#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/auction/charts/price_chart.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/widgets/elided_label.h"

namespace hubui::auc {
namespace {

constexpr int overview = 0;
constexpr int terminal = 1;
constexpr int screener = 2;
constexpr int watchlist = 3;
constexpr int portfolio = 4;

// Lets the views' delayed layouts, the column fits and the paints run.
void settle() {
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// A house of `count` items whose figures, and so the Screener's order, depend on `salt`.
std::shared_ptr<hub::AuctionSnapshot> big_snapshot(int count, int salt) {
    auto snap = test::market_snapshot();
    snap->item_rows.clear();
    for (int i = 0; i < count; ++i) {
        const std::int64_t id = 100 + i;
        snap->item_rows.push_back(test::market_row({id, "Item " + std::to_string((i * 7 + salt) % count), "Herbs",
                                                    1 + (i * 31 + salt * 17) % 500, std::nullopt, std::nullopt, 0, 2,
                                                    static_cast<double>((i + salt) % 9) - 4, 1.0, 3}));
    }
    return snap;
}

QTableView* table_named(const QWidget* tab, const char* name) {
    return tab->findChild<QTableView*>(QString::fromLatin1(name));
}

std::vector<qint64> first_items(const QTableView* table, int count) {
    std::vector<qint64> ids;
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < std::min(count, model->rowCount()); ++row)
        ids.push_back(model->index(row, 0).data(ItemIdRole).toLongLong());
    return ids;
}

// What a table shows: its first rows, its sort, where it is scrolled and which row is current.
std::string table_state(const QTableView* table) {
    std::string out = std::to_string(table->model()->rowCount()) + " rows:";
    for (const qint64 id : first_items(table, 12))
        out += " " + std::to_string(id);
    const QHeaderView* header = table->horizontalHeader();
    out += " | sorted " + std::to_string(header->sortIndicatorSection()) + "/" +
           std::to_string(static_cast<int>(header->sortIndicatorOrder()));
    out += " | scrolled " + std::to_string(table->verticalScrollBar()->value()) + "," +
           std::to_string(table->horizontalScrollBar()->value());
    const QModelIndex current = table->currentIndex();
    out += " | current " + (current.isValid() ? std::to_string(current.data(ItemIdRole).toLongLong()) : "none");
    return out;
}

// The Screener's count line, the one note of the tab that does not wrap.
QString count_line(const QWidget* tab) {
    for (const QLabel* label : tab->findChildren<QLabel*>(QStringLiteral("aucNote")))
        if (!label->wordWrap()) return label->text();
    return {};
}

class TabsOnShowTest : public ::testing::Test {
protected:
    TabsOnShowTest() : page(recorded.callbacks()) { page.resize(1400, 900); }

    const test::ScopedTimeZone zone{"UTC0"};
    test::RecordedCallbacks recorded;
    AuctionsPage page;
};

TEST_F(TabsOnShowTest, NoTabIsMadeBeforeItIsShownAndSnapshotsMakeNone) {
    page.apply_snapshot(test::market_snapshot());
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(page.tab_widget(tab), nullptr) << tab;
    EXPECT_EQ(page.chosen_item(), 1) << "the Item Terminal's item is chosen all the same";
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"item 1"}) << "and its history asked for";

    test::open_tab(page, overview);
    ASSERT_NE(page.tab_widget(overview), nullptr);
    page.apply_snapshot(big_snapshot(50, 1));
    page.apply_snapshot(test::market_snapshot());
    for (int tab = 1; tab < 5; ++tab)
        EXPECT_EQ(page.tab_widget(tab), nullptr) << "a tab never shown costs a snapshot nothing: " << tab;
}

// For each tab: what a player sees of it, which the snapshots below change; and what it shows
// while hidden, where its tables' cells are not to be read (they fill once shown).
struct TabCase {
    int tab;
    std::function<std::string(const QWidget*)> shown;
    std::function<std::string(const QWidget*)> hidden;
};

TEST_F(TabsOnShowTest, AHiddenTabKeepsWhatItShowedAndFillsFromTheNewestSnapshotWhenShown) {
    const auto rows = [](const QWidget* tab, const char* table) {
        return std::to_string(table_named(tab, table)->model()->rowCount()) + " rows";
    };
    const auto item_name = [](const QWidget* tab) {
        return tab->findChild<ElidedLabel*>(QStringLiteral("aucItemName"))->full_text().toStdString();
    };
    const auto first_tile = [](const QWidget* tab) {
        return tab->findChild<QLabel*>(QStringLiteral("aucValue"))->text().toStdString();
    };
    const std::vector<TabCase> cases = {
        {overview, first_tile, first_tile},
        {terminal,
         [&](const QWidget* tab) { return table_state(table_named(tab, "aucItemList")) + " | " + item_name(tab); },
         [&](const QWidget* tab) { return rows(tab, "aucItemList") + " | " + item_name(tab); }},
        {screener,
         [](const QWidget* tab) {
             return count_line(tab).toStdString() + " | " + table_state(table_named(tab, "aucScreenerTable"));
         },
         [&](const QWidget* tab) { return count_line(tab).toStdString() + " | " + rows(tab, "aucScreenerTable"); }},
        {watchlist, [](const QWidget* tab) { return table_state(table_named(tab, "aucWatchTable")); },
         [](const QWidget* tab) { return table_state(table_named(tab, "aucWatchTable")); }},
    };
    // Each changes what every tab shows: the items, the totals, the watchlist.
    std::vector<std::shared_ptr<const hub::AuctionSnapshot>> snapshots;
    snapshots.push_back(test::summary_market_snapshot());
    auto second = test::summary_market_snapshot();
    std::reverse(second->item_rows.begin(), second->item_rows.end());
    second->item_rows.pop_back();
    second->totals.listed_items = 17;
    second->watchlist.pop_back();
    snapshots.push_back(second);
    auto newest = test::summary_market_snapshot();
    newest->item_rows.erase(newest->item_rows.begin());
    newest->totals.listed_items = 23;
    newest->watchlist.clear();
    snapshots.push_back(newest);

    for (const TabCase& c : cases) {
        test::RecordedCallbacks quiet;
        AuctionsPage away(quiet.callbacks());
        AuctionsPage in_view(quiet.callbacks());
        away.resize(1400, 900);
        in_view.resize(1400, 900);
        const QWidget* tab = test::open_tab(away, c.tab);
        const QWidget* reference = test::open_tab(in_view, c.tab);
        away.apply_snapshot(snapshots[0]);
        settle();
        const std::string before = c.shown(tab);
        const std::string hidden_before = c.hidden(tab);
        test::open_tab(away, c.tab == screener ? watchlist : screener);
        for (const auto& snapshot : snapshots) {
            away.apply_snapshot(snapshot);
            in_view.apply_snapshot(snapshot);
            settle();
            EXPECT_EQ(c.hidden(tab), hidden_before) << "tab " << c.tab << " is not filled while hidden";
        }

        test::open_tab(away, c.tab);
        settle();
        EXPECT_EQ(c.shown(tab), c.shown(reference)) << "tab " << c.tab << " shows the newest snapshot";
        EXPECT_NE(c.shown(tab), before) << c.tab;
    }
}

// The player sorted the Screener and scrolled both lists; new snapshots come while the tab is in
// view on one page and hidden on the other. Shown again, the hidden one shows what the other does.
TEST_F(TabsOnShowTest, AStaleTabShowsWhatItWouldHaveShownHadItBeenInView) {
    const auto prepare = [](AuctionsPage& page, int tab_id, const char* table_name) {
        page.resize(1400, 900);
        const QWidget* tab = test::open_tab(page, tab_id);
        page.apply_snapshot(big_snapshot(400, 1));
        settle();
        QTableView* table = table_named(tab, table_name);
        if (tab_id == screener) table->sortByColumn(0, Qt::AscendingOrder);
        settle();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
        return table;
    };
    for (const auto& [tab_id, table_name] :
         std::vector<std::pair<int, const char*>>{{screener, "aucScreenerTable"}, {terminal, "aucItemList"}}) {
        test::RecordedCallbacks quiet;
        AuctionsPage shown(quiet.callbacks());
        AuctionsPage away(quiet.callbacks());
        QTableView* shown_table = prepare(shown, tab_id, table_name);
        QTableView* away_table = prepare(away, tab_id, table_name);
        ASSERT_EQ(table_state(away_table), table_state(shown_table));
        ASSERT_GT(shown_table->verticalScrollBar()->value(), 0);

        test::open_tab(away, overview);
        settle();
        for (AuctionsPage* page : {&shown, &away}) {
            page->apply_snapshot(big_snapshot(400, 2));
            settle();
            page->apply_snapshot(big_snapshot(380, 3));
            settle();
        }
        test::open_tab(away, tab_id);
        settle();
        EXPECT_EQ(table_state(away_table), table_state(shown_table)) << table_name;
        EXPECT_EQ(away.chosen_item(), shown.chosen_item());
    }
}

TEST_F(TabsOnShowTest, TheTerminalKeepsItsChosenItemSelectedAcrossSnapshotsShownOrNot) {
    QWidget* tab = test::open_tab(page, terminal);
    QTableView* list = table_named(tab, "aucItemList");
    page.apply_snapshot(test::summary_market_snapshot());
    settle();
    test::click_row(list, 1);
    const std::int64_t chosen = page.chosen_item();
    ASSERT_NE(chosen, page.snapshot()->item_rows.front().item_id);
    page.show_history(chosen, test::copper_bar_history(), QString());
    recorded.calls.clear();

    // The same items in the other order, with the terminal in view and then hidden.
    auto reversed = test::summary_market_snapshot();
    std::reverse(reversed->item_rows.begin(), reversed->item_rows.end());
    page.apply_snapshot(reversed);
    EXPECT_EQ(list->currentIndex().data(ItemIdRole).toLongLong(), chosen);
    test::open_tab(page, overview);
    page.apply_snapshot(test::summary_market_snapshot());
    EXPECT_EQ(page.chosen_item(), chosen);
    test::open_tab(page, terminal);
    EXPECT_EQ(list->currentIndex().data(ItemIdRole).toLongLong(), chosen);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_NE(page.held_history(), nullptr) << "the same place keeps the history";
    EXPECT_TRUE(recorded.calls.empty()) << "nothing asked again";
}

TEST_F(TabsOnShowTest, WhatTheChartWasGivenBeforeTheTerminalWasMadeShowsWhenItIs) {
    test::open_tab(page, overview);
    page.apply_snapshot(test::summary_market_snapshot());
    ASSERT_EQ(page.chosen_item(), 2840);
    page.show_history(2840, test::copper_bar_history(), QString());
    const QWidget* tab = test::open_tab(page, terminal);
    const auto* chart = test::child_of_class<PriceChart>(tab);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->data().hourly_rows.empty()) << "the history held";
    const QLabel* note =
        chart->parentWidget()->findChild<QLabel*>(QStringLiteral("aucNote"), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(note->text().startsWith("Blizzard's hourly listings"));

    // A failed history's message on another page that makes its terminal only afterwards.
    test::RecordedCallbacks quiet;
    AuctionsPage later(quiet.callbacks());
    later.apply_snapshot(test::summary_market_snapshot());
    later.show_history(2840, nullptr, QStringLiteral("No price history for this item yet."));
    // Another house: the chart is emptied, the note stays as the failed history left it.
    auto other = test::summary_market_snapshot();
    other->house_id = "4372-alliance";
    later.apply_snapshot(other);
    const QWidget* later_tab = test::open_tab(later, terminal);
    const auto* later_chart = test::child_of_class<PriceChart>(later_tab);
    EXPECT_TRUE(later_chart->data().hourly_rows.empty());
    EXPECT_EQ(
        later_chart->parentWidget()->findChild<QLabel*>(QStringLiteral("aucNote"), Qt::FindDirectChildrenOnly)->text(),
        "No price history for this item yet.");
}

TEST_F(TabsOnShowTest, PortfolioDataForAHiddenTabSaysAtOnceWhyItFailedAndShowsWhenTheTabIs) {
    test::open_tab(page, overview);
    auto data = std::make_shared<hub::PortfolioData>();
    data->ok = false;
    data->message = "One saved file could not be read.";
    data->parts = {lw::test::ledger_character("Mira", "Stormrage"), lw::test::ledger_character("Tam", "Ashbury")};
    page.show_portfolio(data, test::synced);
    EXPECT_EQ(page.status_line()->full_text(), "One saved file could not be read.");
    EXPECT_EQ(page.tab_widget(portfolio), nullptr);
    page.set_status(QStringLiteral("A later text."));

    QWidget* tab = test::open_tab(page, portfolio);
    auto* picker = tab->findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->count(), 3) << "all characters, then the two";
    EXPECT_EQ(page.status_line()->full_text(), "A later text.") << "showing the tab reports nothing again";

    // Made, hidden, with a character chosen: new data keeps the choice once the tab is shown.
    picker->setCurrentIndex(2);
    test::open_tab(page, overview);
    auto again = std::make_shared<hub::PortfolioData>(*data);
    std::swap(again->parts[0], again->parts[1]);
    page.show_portfolio(again, test::synced);
    test::open_tab(page, portfolio);
    EXPECT_EQ(picker->currentText(), "Tam (Ashbury)");
    EXPECT_EQ(picker->currentData().toInt(), 0);
    EXPECT_EQ(page.status_line()->full_text(), "One saved file could not be read.") << "said when the data came";
}

TEST_F(TabsOnShowTest, MakingFurtherTabsLeavesThePagesSizeAsItWas) {
    test::open_tab(page, overview);
    page.apply_snapshot(test::market_snapshot());
    settle();
    const QSize hint = page.sizeHint();
    const QSize minimum = page.minimumSizeHint();
    const QRect footer = page.footer()->geometry();
    for (int tab = 1; tab < 5; ++tab)
        test::open_tab(page, tab);
    test::open_tab(page, overview);
    settle();
    EXPECT_EQ(page.sizeHint(), hint);
    EXPECT_EQ(page.minimumSizeHint(), minimum);
    EXPECT_EQ(page.footer()->geometry(), footer);
}

}  // namespace
}  // namespace hubui::auc
