// The Portfolio tab on a page fed portfolio data: the empty state, the first ask for the data, the
// period and character choices and what they measure, the picker across reloads, the export's
// filter, the realized result's look and a failed load's message.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/ui/auction/support/market_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "ui/auction/charts/pnl_chart.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/widgets/elided_label.h"
#include "ui/auction/widgets/flex_table.h"

namespace hubui::auc {
namespace {

using lw::test::ledger_character;
using lw::test::sold_entry;

// Drives the Portfolio tab through a real page and reads the result back from its widgets. A test
// hands ledger data to the page with show(), clicks a period, picks a character or exports, and
// then compares the tiles, the picker, the tables or the recorded callbacks. The time handed over
// with the data is this fixed one, so a sale's age, and with it the periods it falls into, is the
// same on each run. Amounts are in copper: 10,000 is 1g and 100 is 1s.
constexpr double now = test::synced;
constexpr double day = 86400;

// Holds a page and pointers to the tab's widgets, which the page owns. The pointers start as null
// and stay so when a widget is not found; the first test asserts the ones the others rely on.
class PortfolioTabTest : public ::testing::Test {
protected:
    PortfolioTabTest() : page(recorded.callbacks()) {
        tab = test::open_tab(page, 4);
        for (QPushButton* button : tab->findChildren<QPushButton*>()) {
            if (button->text() == "Export CSV") export_button = button;
            // The buttons are kept in the order they are found, and tests use the position as the
            // period: 0 is 7d, 1 is 30d, 2 is 90d and 3 is All-Time.
            if (button->objectName() == "aucSeg") periods.push_back(button);
        }
        picker = tab->findChild<QComboBox*>();
        // The chart has no meta-object of its own, so findChild cannot tell it from other widgets.
        for (QWidget* child : tab->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<PnlChart*>(child)) chart = found;
        // Any table not named "Winners" is taken as the losers' table, so this holds as long as
        // the tab has just these two.
        for (FlexTable* table : tab->findChildren<FlexTable*>())
            (table->accessibleName() == "Winners" ? winners : losers) = table;
    }

    // Caption, value and note of each tile.
    std::vector<std::string> tiles() const {
        // Writes each tile as one string, "CAPTION | style value | note". The style is the value
        // label's object name, so a comparison covers the look as well as the text.
        std::vector<std::string> out;
        for (const QFrame* card : tab->findChildren<QFrame*>("aucCard")) {
            const auto* caption = card->findChild<ElidedLabel*>("aucCaption");
            // Cards without a caption label are not tiles, such as a frame around a table or
            // chart, and are passed over.
            if (caption == nullptr) continue;
            const QLabel* value = card->findChild<QLabel*>("aucValue");
            // The value label goes by one of three names depending on the result's sign, so each
            // is tried in turn. A captioned card must have one of them and a note, as both are
            // read without a further check.
            if (value == nullptr) value = card->findChild<QLabel*>("aucValueUp");
            if (value == nullptr) value = card->findChild<QLabel*>("aucValueDown");
            out.push_back(caption->full_text().toStdString() + " | " + value->objectName().toStdString() + " " +
                          value->text().toStdString() + " | " +
                          card->findChild<ElidedLabel*>("aucNote")->full_text().toStdString());
        }
        return out;
    }
    // Puts the entry's data after its text: -1 for all characters, otherwise the character's index
    // in the data's parts. "Mira (Stormrage) 0" is thus the first part, although it stands second
    // in the list.
    std::vector<std::string> picker_items() const {
        std::vector<std::string> out;
        for (int i = 0; i < picker->count(); ++i)
            out.push_back(picker->itemText(i).toStdString() + " " + std::to_string(picker->itemData(i).toInt()));
        return out;
    }
    // Wraps the parts as a finished load and hands them to the page together with the fixed time.
    // Parts can come with ok set to false, which is how a partly failed load looks.
    void show(std::vector<lw::AuctionCharacter> parts, bool ok = true, std::string message = "") {
        auto data = std::make_shared<hub::PortfolioData>();
        data->ok = ok;
        data->message = std::move(message);
        data->parts = std::move(parts);
        page.show_portfolio(data, now);
    }

    // Must stay above the page: members are built in the order they are declared, and the page's
    // constructor is given callbacks made from this one.
    test::RecordedCallbacks recorded;
    AuctionsPage page;
    QWidget* tab = nullptr;
    QPushButton* export_button = nullptr;
    std::vector<QPushButton*> periods;
    QComboBox* picker = nullptr;
    PnlChart* chart = nullptr;
    FlexTable* winners = nullptr;
    FlexTable* losers = nullptr;
};

// Mira on Stormrage sold Alpha 2 days ago for 1g and Beta 40 days ago for 3g; Mira on Salt & Pepper
// sold Gamma 5 days ago for 50s.
std::vector<lw::AuctionCharacter> two_miras() {
    // The two share a name, so tests can tell whether a character is matched by more than that.
    // Each sale gives the price and then what is left after a 5% cut: 30,000 becomes 28,500.
    auto stormrage = ledger_character("Mira", "Stormrage");
    stormrage.sold = {sold_entry(now - 40 * day, 2, 1, 30'000, 28'500, "Beta"),
                      sold_entry(now - 2 * day, 1, 1, 10'000, 9'500, "Alpha")};
    auto salt = ledger_character("Mira", "Salt & Pepper", "Horde", "ACC", "_classic_era_");
    salt.sold = {sold_entry(now - 5 * day, 3, 1, 5'000, 4'750, "Gamma")};
    return {stormrage, salt};
}

// Before a load the tiles show dashes and no notes, which keeps "not known yet" apart from the
// zeros of an empty ledger.
TEST_F(PortfolioTabTest, BeforeAnyDataTheTabIsEmptyAndCannotExport) {
    ASSERT_NE(export_button, nullptr);
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(winners, nullptr);
    ASSERT_NE(losers, nullptr);
    EXPECT_EQ(tab->objectName(), "aucPortfolio");
    EXPECT_EQ(tiles(),
              (std::vector<std::string>{"REVENUE | aucValue \u2013 | ", "SPEND | aucValue \u2013 | ",
                                        "REALIZED P&L (NET) | aucValue \u2013 | ", "SELL-THROUGH | aucValue \u2013 | ",
                                        "AVG SALE | aucValue \u2013 | "}));
    std::vector<std::string> period_texts;
    for (const QPushButton* button : periods)
        period_texts.push_back(button->text().toStdString() + (button->isChecked() ? " *" : ""));
    EXPECT_EQ(period_texts, (std::vector<std::string>{"7d", "30d *", "90d", "All-Time"}));
    EXPECT_EQ(picker_items(), std::vector<std::string>{"All characters -1"});
    EXPECT_FALSE(export_button->isEnabled());
    EXPECT_EQ(export_button->objectName(), "aucQuiet");
    EXPECT_TRUE(chart->days().empty());
    EXPECT_EQ(winners->model()->rowCount(), 0);
    EXPECT_TRUE(winners->isColumnHidden(4));
    // Column 5 is drawn second although its logical index is 5, so code that reads the model must
    // not go by the position on screen.
    EXPECT_EQ(winners->horizontalHeader()->visualIndex(5), 1);
}

// Leaving the tab and coming back must not start a second load, even though no data has arrived in
// between.
TEST_F(PortfolioTabTest, TheFirstVisitAsksForTheDataOnce) {
    page.tab_buttons()->button(4)->click();
    page.tab_buttons()->button(0)->click();
    page.tab_buttons()->button(4)->click();
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"portfolio"});
}

TEST_F(PortfolioTabTest, DataThatArrivedBeforeTheFirstVisitIsNotAskedForAgain) {
    show({});
    page.tab_buttons()->button(4)->click();
    // Also shows that opening the tab in the fixture's constructor does not itself ask for data,
    // or a call would be recorded here.
    EXPECT_TRUE(recorded.calls.empty());
}

// Sums of nothing are a true 0c, but a rate or an average over no sales has no value and stays a
// dash.
TEST_F(PortfolioTabTest, AnEmptyLedgerShowsZerosAndCannotExport) {
    show({});
    EXPECT_EQ(tiles(), (std::vector<std::string>{"REVENUE | aucValue 0c | 0 sales, after the cut",
                                                 "SPEND | aucValue 0c | 0 purchases",
                                                 "REALIZED P&L (NET) | aucValue 0c | After costs and 0c deposits lost",
                                                 "SELL-THROUGH | aucValue \u2013 | 0 sold, 0 not sold",
                                                 "AVG SALE | aucValue \u2013 | Per auction, before the cut"}));
    EXPECT_FALSE(export_button->isEnabled());
}

// Within 30 days lie 9,500 and 4,750, together 14,250 or 1g 42s 50c. Ninety days add Beta's 28,500
// for 42,750, and choosing the second Mira leaves 4,750, or 47s 50c.
TEST_F(PortfolioTabTest, PeriodsAndCharactersChooseWhatIsSummedFromWhenTheDataArrived) {
    page.apply_snapshot(test::market_snapshot());
    show(two_miras());
    EXPECT_TRUE(export_button->isEnabled());
    EXPECT_EQ(picker_items(), (std::vector<std::string>{"All characters -1", "Mira (Stormrage) 0",
                                                        "Mira (Salt & Pepper, Classic Era) 1"}));
    // 30 days: Alpha and Gamma.
    EXPECT_EQ(tiles()[0], "REVENUE | aucValue 1g 42s 50c | 2 sales, after the cut");
    EXPECT_EQ(tiles()[2], "REALIZED P&L (NET) | aucValueUp \u25B2 +1g 42s 50c | After costs and 0c deposits lost");
    EXPECT_EQ(winners->model()->rowCount(), 2);
    QTest::mouseClick(periods[2], Qt::LeftButton);  // 90 days: Beta too
    EXPECT_EQ(tiles()[0], "REVENUE | aucValue 4g 27s 50c | 3 sales, after the cut");
    // Entry 2 holds part index 1, because "All characters" takes the first place in the list.
    picker->setCurrentIndex(2);
    EXPECT_EQ(tiles()[0], "REVENUE | aucValue 47s 50c | 1 sale, after the cut");
    EXPECT_FALSE(chart->days().empty());

    export_button->click();
    ASSERT_EQ(recorded.filters.size(), 1u);
    EXPECT_EQ(recorded.filters[0].period, 2);
    // The filter names the character by its full identity and not by its place in the picker, so
    // it still fits if the parts come in another order.
    EXPECT_EQ(recorded.filters[0].character, (lw::CharacterId{"_classic_era_", "ACC", "Salt & Pepper", "Mira"}));
}

TEST_F(PortfolioTabTest, ExportWithAllCharactersAndNinetyDaysAsksForPeriodTwoAndAnyone) {
    show(two_miras());
    QTest::mouseClick(periods[2], Qt::LeftButton);
    QTest::mouseClick(export_button, Qt::LeftButton);
    ASSERT_EQ(recorded.filters.size(), 1u);
    // An empty character stands for all of them.
    EXPECT_EQ(recorded.filters[0], (lw::PortfolioFilter{2, {}}));
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"export"});

    // Without a handler the click does nothing.
    page.set_callbacks({});
    QTest::mouseClick(export_button, Qt::LeftButton);
}

TEST_F(PortfolioTabTest, AReloadKeepsTheChosenCharacterWhileItIsThere) {
    show(two_miras());
    picker->setCurrentIndex(2);
    auto reordered = two_miras();
    // The chosen character moves from part 1 to part 0. Keeping the old index would switch to the
    // other Mira, so the choice has to be found again by identity.
    std::swap(reordered[0], reordered[1]);
    show(reordered);
    EXPECT_EQ(picker->currentText(), "Mira (Salt & Pepper, Classic Era)");
    EXPECT_EQ(picker->currentData().toInt(), 0);
    EXPECT_EQ(tiles()[0], "REVENUE | aucValue 47s 50c | 1 sale, after the cut");

    // Now the chosen character is gone, and the picker falls back to its first entry instead of
    // pointing at a part that does not exist.
    show({two_miras()[0]});
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(picker->currentText(), "All characters");
}

// Alpha cost 20,000 and brought 9,500 after the cut, a result of -10,500 or -1g 5s. The load is
// marked as failed, yet the parts that were read are still summed and listed beside the message.
TEST_F(PortfolioTabTest, ALossIsDrawnDownAndAFailedLoadSaysWhy) {
    auto loser = ledger_character("Mira");
    loser.bought = {lw::test::bought_entry(now - day, 1, 1, 20'000, "Alpha")};
    loser.sold = {sold_entry(now - 3600, 1, 1, 10'000, 9'500, "Alpha")};
    show({loser}, false, "One saved file could not be read.");
    EXPECT_EQ(tiles()[2], "REALIZED P&L (NET) | aucValueDown \u25BC -1g 5s | After costs and 0c deposits lost");
    EXPECT_EQ(page.status_line()->full_text(), "One saved file could not be read.");
    EXPECT_EQ(losers->model()->rowCount(), 1);

    // Going from a loss to zero must also take back the down style and the arrow, not just the
    // number.
    show({});
    EXPECT_EQ(tiles()[2], "REALIZED P&L (NET) | aucValue 0c | After costs and 0c deposits lost");
}

}  // namespace
}  // namespace hubui::auc
