// The Auctions page's frame and header, fed the fixture snapshots (none, the house list only, a
// full one): what it shows, what is enabled, and what each control reports to the handlers.

#include "ui/auction/page/auctions_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <memory>
#include <string>
#include <vector>

#include "prices/settings/price_credit.h"
#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/auction/widgets/elided_label.h"

namespace hubui::auc {
namespace {

using test::full_snapshot;
using test::houses_only_snapshot;
using test::watch;

// One picker entry as the player meets it: its text, the value stored behind it and whether it can
// be chosen. Comparing whole lists of these also checks order and count.
struct Entry {
    std::string text;
    std::string data;
    bool enabled;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it in failure messages; without
// it an Entry would be printed as raw bytes.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.text << " | " << e.data << " | " << e.enabled << "}";
}

// Reads the picker from top to bottom. An entry without stored data comes back with an empty data
// text, which is how headings and placeholders appear in the expected lists.
std::vector<Entry> entries(const QComboBox* picker) {
    std::vector<Entry> out;
    const auto* model = qobject_cast<const QStandardItemModel*>(picker->model());
    for (int i = 0; i < picker->count(); ++i) {
        // A combo box has no call that tells whether one entry is enabled, so the flag is read
        // from its item model. With a different kind of model each entry counts as enabled.
        const bool enabled = model == nullptr || (model->item(i)->flags() & Qt::ItemIsEnabled) != 0;
        out.push_back({picker->itemText(i).toStdString(), picker->itemData(i).toString().toStdString(), enabled});
    }
    return out;
}

// Menu texts are returned as stored, so a literal ampersand appears doubled, and a disabled action
// gets " (off)" added so that one comparison covers both.
std::vector<std::string> action_texts(const QMenu* menu) {
    std::vector<std::string> out;
    for (const QAction* action : menu->actions())
        out.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    return out;
}

// Member order matters here. The time zone is set before the page exists, and the record is built
// before the page that takes its callbacks. Destruction runs the other way, so the page is gone
// before the record its callbacks write to.
class AuctionsPageTest : public ::testing::Test {
protected:
    AuctionsPageTest() : page(recorded.callbacks()) {}

    // The player's pick of an entry, as the picker reports it.
    void pick(QComboBox* picker, int index) {
        // Changing the index from code does not emit activated, which Qt keeps for a choice by the
        // user. The signal is therefore sent by hand, after the index has moved, as it would be in
        // real use.
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }

    // With the zone pinned, clock times such as "9:43 PM" come out the same on every machine.
    const test::ScopedTimeZone zone{"UTC0"};
    test::RecordedCallbacks recorded;
    AuctionsPage page;
};

TEST_F(AuctionsPageTest, BeforeAnySnapshotTheFrameIsThereAndEmpty) {
    EXPECT_EQ(page.objectName(), "auctionsPage");
    const QLayout* main = page.layout();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->contentsMargins(), QMargins(24, 18, 24, 12));
    EXPECT_EQ(main->spacing(), 10);
    const auto* title = page.findChild<QLabel*>(QStringLiteral("aucTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Auctions");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    std::vector<std::string> captions;
    for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("aucCaption"))) {
        // The tabs have captions of their own.
        if (!page.tab_stack()->isAncestorOf(label)) captions.push_back(label->text().toStdString());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"REGION", "AUCTION HOUSE"}));

    // The lower-case code behind each region is what a pick reports: choosing "US" is recorded as
    // "region us".
    EXPECT_EQ(entries(page.region_picker()),
              (std::vector<Entry>{{"US", "us", true}, {"EU", "eu", true}, {"KR", "kr", true}, {"TW", "tw", true}}));
    EXPECT_EQ(page.region_picker()->minimumWidth(), 72);
    // The one entry is a placeholder with no house id. It is the picker as a whole that is
    // disabled, not the entry.
    EXPECT_EQ(entries(page.house_picker()), (std::vector<Entry>{{"No auction houses yet", "", true}}));
    EXPECT_FALSE(page.house_picker()->isEnabled());
    EXPECT_EQ(page.house_picker()->minimumWidth(), 250);
    EXPECT_EQ(page.house_picker()->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    EXPECT_EQ(page.refresh_button()->text(), "Refresh");
    EXPECT_EQ(page.refresh_button()->objectName(), "aucRefresh");
    EXPECT_EQ(page.refresh_button()->minimumWidth(), 110);
    EXPECT_TRUE(page.refresh_button()->toolTip().startsWith("Ask the price server now."));

    EXPECT_EQ(page.house_line()->objectName(), "aucYourHouse");
    EXPECT_TRUE(page.house_line()->full_text().isEmpty());
    EXPECT_EQ(page.claim_button()->text(), "Use this as my house");
    EXPECT_EQ(page.claim_button()->objectName(), "aucClaim");
    EXPECT_EQ(page.claim_button()->menu(), page.claim_menu());
    // isHidden asks whether the button itself was hidden. isVisible would also be false simply
    // because the page is not on screen, so it could not tell the two apart.
    EXPECT_TRUE(page.claim_button()->isHidden());
    EXPECT_EQ(page.automatic_button()->text(), "Back to automatic");
    EXPECT_EQ(page.automatic_button()->objectName(), "aucAutomatic");
    EXPECT_TRUE(page.automatic_button()->isHidden());
    EXPECT_EQ(page.age_line()->objectName(), "aucAge");
    EXPECT_EQ(page.age_line()->text(), "No Blizzard data yet");
    EXPECT_EQ(page.status_line()->objectName(), "aucStatus");
    EXPECT_EQ(page.status_line()->full_text(), "Looking at what Corvane Hub already holds...");

    std::vector<std::string> tabs;
    for (QAbstractButton* button : page.tab_buttons()->buttons()) {
        tabs.push_back(button->text().toStdString());
        EXPECT_EQ(button->objectName(), "aucTab");
        EXPECT_TRUE(button->isCheckable());
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    // Qt reads a single ampersand in a button text as a shortcut mark, so a visible one has to be
    // written twice.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Market Overview", "Item Terminal", "Screener", "Watchlist && Alerts",
                                              "Portfolio P&&L"}));
    EXPECT_TRUE(page.tab_buttons()->exclusive());
    // Button ids match the stack's indexes, and the later tests rely on this when they click
    // button(2) and expect page 2.
    EXPECT_EQ(page.tab_buttons()->checkedId(), 0);
    ASSERT_EQ(page.tab_stack()->count(), 5);
    EXPECT_EQ(page.tab_stack()->currentIndex(), 0);
    // A tab is made when it is first shown: until then the stack holds an empty place for it.
    for (int i = 0; i < page.tab_stack()->count(); ++i) {
        EXPECT_EQ(page.tab_widget(i), nullptr) << i;
        EXPECT_TRUE(page.tab_stack()->widget(i)->children().size() <= 1u) << "no more than its layout";
    }
    std::vector<std::string> tab_widgets;
    for (int i = 0; i < page.tab_stack()->count(); ++i) {
        // open_tab brings each tab into being in turn; the checks that follow make sure it sits
        // inside its own place in the stack and not elsewhere.
        QWidget* tab = test::open_tab(page, i);
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_TRUE(page.tab_stack()->widget(i)->isAncestorOf(tab));
        EXPECT_TRUE(tab->isVisible()) << "shown with its place, before the next paint";
        tab_widgets.push_back(tab->objectName().toStdString());
    }
    EXPECT_EQ(tab_widgets,
              (std::vector<std::string>{"aucOverview", "aucTerminal", "aucScreener", "aucWatchlist", "aucPortfolio"}));

    EXPECT_EQ(page.footer()->objectName(), "aucFooter");
    // Compared with the function that supplies the credit text, so a change of wording there needs
    // no change here.
    EXPECT_EQ(page.footer()->text().toStdString(), lw::price_credit_texts());
    EXPECT_EQ(page.footer()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(page.footer()->wordWrap());
    EXPECT_TRUE(page.working_watchlist().empty());
    // Building the page and opening all five tabs with open_tab report nothing. A click on the
    // portfolio's button does ask for data, as a later test shows.
    EXPECT_TRUE(recorded.calls.empty());
}

TEST_F(AuctionsPageTest, TheHouseListAloneOffersItsHousesAndAsksForOne) {
    page.apply_snapshot(houses_only_snapshot());
    EXPECT_EQ(page.region_picker()->currentText(), "EU");
    // With houses but no match the first entry is a prompt with an empty id, and it is the one
    // selected, so no house looks chosen before the player has picked one.
    EXPECT_EQ(entries(page.house_picker()), (std::vector<Entry>{{"Pick an auction house", "", true},
                                                                {"Stormrage Horde", "4372-horde", true},
                                                                {"Stormrage (Alliance)", "4372-alliance", true}}))
        << "the house without items is left out";
    EXPECT_EQ(page.house_picker()->currentIndex(), 0);
    EXPECT_TRUE(page.house_picker()->isEnabled());
    // The object name changes along with the text: "aucYourHouseNone" while no house is known,
    // "aucYourHouse" once there is one.
    EXPECT_EQ(page.house_line()->objectName(), "aucYourHouseNone");
    EXPECT_EQ(page.house_line()->full_text(), "Open the auction house in game once so Corvane can find yours");
    EXPECT_TRUE(page.status_line()->full_text().isEmpty()) << "the house line says it already";
    EXPECT_EQ(page.age_line()->text(), "Blizzard data from 9:43 PM, next refresh ~10:43 PM");
    EXPECT_TRUE(page.claim_button()->isHidden());
    EXPECT_TRUE(page.automatic_button()->isHidden());
    EXPECT_TRUE(recorded.calls.empty()) << "a refill from code reports nothing";
}

TEST_F(AuctionsPageTest, AFullSnapshotShowsTheOwnHousesFirstAndChoosesTheMatch) {
    auto snap = full_snapshot();
    snap->message = "The price server did not answer.";
    page.apply_snapshot(snap);
    // Own houses and listed houses share one picker. The prefix "mine:" before a match key tells
    // them apart from plain house ids, and the two headings are disabled so that they cannot be
    // chosen.
    EXPECT_EQ(entries(page.house_picker()), (std::vector<Entry>{{"Your houses", "", false},
                                                                {"Horde - Stormrage", "mine:eu|stormrage|Horde", true},
                                                                {"Other houses", "", false},
                                                                {"Stormrage Horde", "4372-horde", true},
                                                                {"Stormrage (Alliance)", "4372-alliance", true}}));
    // Index 0 is the heading, so the matched house is at 1. The same house is also listed at 3 by
    // its id, but the match takes precedence.
    EXPECT_EQ(page.house_picker()->currentIndex(), 1);
    EXPECT_EQ(page.house_line()->objectName(), "aucYourHouse");
    EXPECT_EQ(page.house_line()->full_text(), "Your auction house: Horde - Stormrage");
    EXPECT_EQ(page.house_line()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.status_line()->full_text(), "The price server did not answer.");
    EXPECT_EQ(page.age_line()->text(), "Blizzard data from 9:13 PM, next refresh ~10:28 PM");
    EXPECT_EQ(page.working_watchlist(), snap->watchlist);

    // Without the match, the shown house is chosen by its id.
    snap->match_key.clear();
    // The same snapshot object is altered and applied again, here and below, so the page has to
    // read its contents afresh each time.
    page.apply_snapshot(snap);
    EXPECT_EQ(page.house_picker()->currentText(), "Stormrage Horde");
    // A house the picker does not hold selects the first entry.
    snap->house_id = "9-horde";
    page.apply_snapshot(snap);
    EXPECT_EQ(page.house_picker()->currentIndex(), 0);
    // A region the picker does not hold selects the first region.
    snap->region = "cn";
    page.apply_snapshot(snap);
    EXPECT_EQ(page.region_picker()->currentText(), "US");
    // Five snapshots or fewer, the rule is the same: selections moved by applying them are not
    // picks, so none of the changes of house and region above was reported.
    EXPECT_TRUE(recorded.calls.empty());

    // A null snapshot is the empty state again.
    page.apply_snapshot(nullptr);
    EXPECT_EQ(entries(page.house_picker()), (std::vector<Entry>{{"No auction houses yet", "", true}}));
    EXPECT_FALSE(page.house_picker()->isEnabled());
    EXPECT_EQ(page.age_line()->text(), "No Blizzard data yet");
    EXPECT_EQ(page.status_line()->full_text(), "Looking at what Corvane Hub already holds...");
    EXPECT_TRUE(page.house_line()->full_text().isEmpty());
    EXPECT_TRUE(page.working_watchlist().empty());
}

TEST_F(AuctionsPageTest, PicksReportOnlyWhatChanges) {
    auto snap = full_snapshot();
    hub::HouseMatchRow second = snap->house_matches.front();
    second.key = "eu|saltpepper|Horde";
    second.label = "Horde - Salt & Pepper";
    // The second match moves the rest down by one. The picker now holds a heading, two own houses
    // at 1 and 2, another heading at 3, then the listed houses at 4 and 5.
    snap->house_matches.push_back(second);
    page.apply_snapshot(snap);

    pick(page.region_picker(), 1);  // EU, shown already
    pick(page.region_picker(), 0);
    pick(page.house_picker(), 0);  // a heading
    pick(page.house_picker(), 1);  // the matched house, shown already
    pick(page.house_picker(), 2);
    pick(page.house_picker(), 5);  // Stormrage (Alliance)
    pick(page.house_picker(), 4);  // the shown house itself, not claimed
    // Seven picks give four reports. The region and the match already shown are dropped, as is the
    // heading. An own house is reported by its match key without the "mine:" prefix, a listed one
    // by its id.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"region us", "own eu|saltpepper|Horde", "house 4372-alliance",
                                                        "house 4372-horde"}));

    recorded.calls.clear();
    // Once the shown house is claimed, picking it by its id changes nothing. Before that, the same
    // pick was reported, because the page was showing the match and not the listed house.
    snap->house_claimed = true;
    page.apply_snapshot(snap);
    pick(page.house_picker(), 4);
    EXPECT_TRUE(recorded.calls.empty()) << "the claimed house picked again";

    page.refresh_button()->click();
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"refresh"}));
}

TEST_F(AuctionsPageTest, BackToAutomaticOnlyForAHouseThePlayerChose) {
    auto snap = full_snapshot();
    page.apply_snapshot(snap);
    EXPECT_TRUE(page.automatic_button()->isHidden()) << "the match was found, not chosen";
    // click() also works on a hidden button as long as it is enabled, so hiding it is not enough:
    // the page itself has to hold back the report.
    page.automatic_button()->click();
    EXPECT_TRUE(recorded.calls.empty());

    snap->match_manual = true;
    page.apply_snapshot(snap);
    EXPECT_FALSE(page.automatic_button()->isHidden());
    EXPECT_EQ(page.automatic_button()->toolTip(), "Let Corvane Hub find your house from your own scans again.");
    page.automatic_button()->click();
    // The report carries the match key, which names the match to be given up.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"automatic eu|stormrage|Horde"}));
}

TEST_F(AuctionsPageTest, TheClaimMenuOffersTheRealmsOfThePlayersCharacters) {
    auto snap = full_snapshot();
    page.apply_snapshot(snap);
    EXPECT_TRUE(page.claim_button()->isHidden()) << "the player's own house needs no claim";
    // The menu is empty as well as the button hidden, so it holds no leftover claim for the
    // player's own house.
    EXPECT_TRUE(page.claim_menu()->actions().isEmpty());

    // These four changes describe looking at a house that is not the player's: no match, no
    // faction of their own, another id and the flag that says so.
    snap->match_key.clear();
    snap->house_faction.clear();
    snap->house_id = "4372-alliance";
    snap->viewing_other = true;
    page.apply_snapshot(snap);
    EXPECT_FALSE(page.claim_button()->isHidden());
    EXPECT_EQ(page.house_line()->full_text(), "Other auction house: Stormrage");
    // Each entry joins the faction of the shown house to one of the realms. The ampersand in a
    // realm name is doubled so that the menu displays it and does not take it as a shortcut.
    EXPECT_EQ(action_texts(page.claim_menu()),
              (std::vector<std::string>{"Alliance - Stormrage", "Alliance - Salt && Pepper"}));
    page.claim_menu()->actions().at(1)->trigger();
    // The report uses the realm as stored, with one ampersand. Taking it from the action's text
    // would pass on the doubled one.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"claim 4372-alliance|Salt & Pepper"}));

    snap->realms.clear();
    page.apply_snapshot(snap);
    // Without realms the menu still gets one entry, disabled, which tells the player why there is
    // nothing to choose.
    EXPECT_EQ(action_texts(page.claim_menu()), (std::vector<std::string>{"No WoW Forever character found yet (off)"}));

    // A house the list lacks has no faction to name.
    snap->realms = {"Stormrage"};
    snap->house_id = "9-horde";
    page.apply_snapshot(snap);
    // The id ends in "-horde", yet no faction is shown: it is not read from the id when the house
    // list has no such house.
    EXPECT_EQ(action_texts(page.claim_menu()), (std::vector<std::string>{"Stormrage"}));
}

TEST_F(AuctionsPageTest, TabButtonsSwitchTheStackAndAskForThePortfolioOnce) {
    page.tab_buttons()->button(2)->click();
    EXPECT_EQ(page.tab_stack()->currentIndex(), 2);
    page.tab_buttons()->button(4)->click();
    EXPECT_EQ(page.tab_stack()->currentIndex(), 4);
    // Leaving the tab and coming back is the case that matters, since the second visit must not
    // ask again.
    page.tab_buttons()->button(0)->click();
    page.tab_buttons()->button(4)->click();
    EXPECT_EQ(page.tab_buttons()->checkedId(), 4);
    // Two visits to tab 4 leave one request, and the visit to tab 2 leaves none.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"portfolio"}));
    EXPECT_TRUE(page.portfolio_asked());

    // Data that arrived first means the tab never asks.
    test::RecordedCallbacks other;
    // A second page with its own record, because the fixture's page has already asked. The record
    // is declared first so that it outlives the page.
    AuctionsPage fed(other.callbacks());
    // An empty but non-null result counts as data: it is enough to keep the later click from
    // asking.
    fed.show_portfolio(std::make_shared<const hub::PortfolioData>(), test::synced);
    EXPECT_EQ(fed.portfolio_time(), test::synced);
    fed.tab_buttons()->button(4)->click();
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(AuctionsPageTest, ALongHouseNameDoesNotWidenThePage) {
    page.apply_snapshot(full_snapshot());
    // Measured with ordinary names first, so the test depends on no fixed width or font.
    const int before = page.minimumSizeHint().width();
    auto snap = full_snapshot();
    snap->houses->houses.front().name = std::string(200, 'W');
    snap->house_matches.front().label = std::string(200, 'M');
    page.apply_snapshot(snap);
    // The picker's preferred width follows its contents and grows with the 200 letters, while the
    // page's minimum stays put. The two checks belong together: the second would mean little if
    // the long name had never reached the picker.
    EXPECT_GT(page.house_picker()->sizeHint().width(), 1000) << "it takes the room when there is some";
    EXPECT_EQ(page.minimumSizeHint().width(), before);
}

TEST_F(AuctionsPageTest, RefreshingDisablesTheButtonAndSaysSo) {
    page.set_refreshing(true);
    EXPECT_FALSE(page.refresh_button()->isEnabled());
    EXPECT_EQ(page.refresh_button()->text(), "Refreshing...");
    // Both the text and the enabled state have to come back, or the button would stay unusable
    // after one refresh.
    page.set_refreshing(false);
    EXPECT_TRUE(page.refresh_button()->isEnabled());
    EXPECT_EQ(page.refresh_button()->text(), "Refresh");
    // A status message may contain text that looks like markup; the line is plain text, so the
    // tags show as characters.
    page.set_status(QStringLiteral("The region could not be saved: <b>no</b>"));
    EXPECT_EQ(page.status_line()->full_text(), "The region could not be saved: <b>no</b>");
    EXPECT_EQ(page.status_line()->textFormat(), Qt::PlainText);
}

TEST_F(AuctionsPageTest, EmptyHandlersAreSkipped) {
    AuctionsPage quiet({});
    quiet.apply_snapshot(full_snapshot());
    quiet.refresh_button()->click();
    // With handlers each of these steps would report something: entry 0 is US while the snapshot
    // shows EU, entry 4 is a house other than the shown one, the last tab asks for its data and a
    // watchlist change is passed on. Here each has to pass without a call.
    Q_EMIT quiet.region_picker()->activated(0);
    Q_EMIT quiet.house_picker()->activated(4);
    quiet.tab_buttons()->button(4)->click();
    quiet.change_watchlist({});
    // A missing handler must not cut the action short: the tab still changes.
    EXPECT_EQ(quiet.tab_stack()->currentIndex(), 4);
}

TEST_F(AuctionsPageTest, AHistoryForAnotherItemThanTheChosenOneIsDropped) {
    page.apply_snapshot(full_snapshot());
    // The history is for item 2840, which this test never chose. The page keeps neither the data
    // nor the item's number, so a late answer cannot appear under another item.
    page.show_history(2840, std::make_shared<const lw::V2ItemHistory>(), QString());
    EXPECT_EQ(page.held_history(), nullptr);
    EXPECT_EQ(page.held_history_item(), 0);
}

// The working watchlist follows each snapshot, unless the player changed it after the snapshot's
// sync began: then the snapshot's copy is older than the working list.
TEST_F(AuctionsPageTest, AStaleSnapshotDoesNotUndoThePlayersWatchlistChange) {
    auto snap = full_snapshot();
    // Taken before the change below, this number stands for the moment a sync began.
    const std::uint64_t before = page.watchlist_generation();
    page.apply_snapshot(snap, before);
    // This has to be an ASSERT: the erase below needs a second entry and would be undefined
    // without one.
    ASSERT_EQ(page.working_watchlist().size(), 2u);

    std::vector<lw::WatchItem> kept = page.working_watchlist();
    kept.erase(kept.begin() + 1);
    page.change_watchlist(kept);
    // One change raises the number by one, which is what makes the value taken earlier stale.
    EXPECT_EQ(page.watchlist_generation(), before + 1);
    // The record notes how many entries were passed on, here the one that is left; the list itself
    // is checked after it.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"watchlist 1"}));
    ASSERT_EQ(recorded.watchlists.size(), 1u);
    EXPECT_EQ(recorded.watchlists.front(), kept);

    page.apply_snapshot(snap, before);
    EXPECT_EQ(page.working_watchlist(), kept) << "the sync began before the change";

    auto saved = full_snapshot();
    saved->watchlist = kept;
    saved->watchlist.push_back(watch(3576, "4372-horde", 7));
    // The current number marks a sync begun after the change, so its list replaces the working
    // one, including the entry the page had not seen.
    page.apply_snapshot(saved, page.watchlist_generation());
    EXPECT_EQ(page.working_watchlist(), saved->watchlist) << "a sync begun after the change brings the store's list";
    page.apply_snapshot(snap);
    EXPECT_EQ(page.working_watchlist(), snap->watchlist) << "a snapshot of unknown age counts as current";
}

TEST_F(AuctionsPageTest, WatchEntriesAreFoundByItemAndHouse) {
    auto snap = full_snapshot();
    // The fixture already holds two entries, so these land at 2 and 3. The second repeats the item
    // and house of entry 0, which gives a duplicate to look up.
    snap->watchlist.push_back(watch(2840, "4372-alliance", 5));
    snap->watchlist.push_back(watch(2840, "4372-horde", 41));
    page.apply_snapshot(snap);
    EXPECT_EQ(page.watch_index({2770, "4372-horde"}), 1);
    EXPECT_EQ(page.watch_index({2840, "4372-alliance"}), 2);
    EXPECT_EQ(page.watch_index({2840, "4372-horde"}), 3) << "the last of two";
    // Both parts have to match: a known item at another house, or a known house with another item,
    // gives -1.
    EXPECT_EQ(page.watch_index({2840, "77-neutral"}), -1);
    EXPECT_EQ(page.watch_index({1, "4372-horde"}), -1);
}

}  // namespace
}  // namespace hubui::auc
