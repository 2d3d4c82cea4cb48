// The Watchlist & Alerts tab, on a page fed fixture snapshots: the table, the editor's checks and
// placing of entries, removing, the alerts, the source card, and the player's edit that a stale
// snapshot or a replaced list must not undo or misplace.

#include "ui/auction/tabs/watchlist_tab.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/auction/support/market_snapshot.h"
#include "tests/ui/auction/support/page_snapshots.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/recorded_callbacks.h"
#include "tests/ui/auction/support/tab_widgets.h"
#include "tests/ui/auction/support/time_zone.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/page/auctions_page.h"

namespace lw {
// Works the watchlist tab as a player does, with clicks and typed text, and checks the whole list
// handed to the recorder at each save. Snapshots bring a list in; Save and Remove change the
// page's working list and pass it on complete. An entry is known by its item and house together,
// not by its row, which matters when a snapshot replaces the list under an open editor. A
// generation number tells whether a snapshot's list is older than the player's last change. This
// printer makes failed comparisons of entries readable, and it stands in the entry's own namespace
// because the test library finds it there.
void PrintTo(const WatchItem& e, std::ostream* out) {
    *out << "{" << e.itemId << " " << e.houseId << " buy " << e.targetBuyCopper << " sell " << e.targetSellCopper
         << " '" << e.note << "' " << (e.enabled ? "on" : "off") << "}";
}
}  // namespace lw

namespace hubui::auc {
namespace {

using test::button_named;
using test::summary_market_snapshot;
using test::watch;

const QString dash = QStringLiteral("\u2013");
// One message for any refused item text, whether it is unknown, ambiguous, out of range or blank.
const QString pick_item = QStringLiteral("Pick an item from the list, or type its item number.");
// Shown while there are no entries, so it tells how to begin.
const QString empty_note =
    QStringLiteral("Add an item and a target price. An alert shows here when the lowest listed price reaches it.");
// Takes the place of empty_note once there is a list to watch but nothing has reached its target.
const QString quiet_note =
    QStringLiteral("No alerts right now. An alert shows here when a lowest listed price reaches one of your targets.");

// Builds an entry with its prices in copper, where 0 means no target on that side. The tests
// compare whole entries, so a field left at its default here is checked too.
lw::WatchItem entry(std::int64_t item, std::string house, std::int64_t buy, std::int64_t sell = 0,
                    std::string note = {}, bool enabled = true) {
    lw::WatchItem e = watch(item, std::move(house), buy);
    e.targetSellCopper = sell;
    e.note = std::move(note);
    e.enabled = enabled;
    return e;
}

// Kind 0 is a reached buy target and kind 1 a reached sell target. The item is copied in whole, so
// the alert still names its house after the list has changed.
lw::WatchAlert alert(const lw::WatchItem& item, int kind, std::string message) {
    lw::WatchAlert a;
    a.item = item;
    a.kind = kind;
    a.message = std::move(message);
    return a;
}

// As the page takes its callbacks from the recorder when built, the recorder must be declared
// before it; the time zone comes first so that it also covers the page's construction. The page
// owns the widgets pointed to.
class WatchlistTabTest : public ::testing::Test {
protected:
    // The table and the check box are found by type alone, which works as long as they are the
    // first of their kind in the tab. The boxes are found by their placeholder, so rewording a
    // placeholder breaks the lookup.
    WatchlistTabTest() : page(recorded.callbacks()) {
        page.resize(1400, 900);
        page.tab_buttons()->button(3)->click();
        page.show();
        root = test::tab_root(page, 3);
        table = root->findChild<QTableView*>();
        editor = root->findChild<QFrame*>(QStringLiteral("aucEditor"));
        item_box = test::box_with_placeholder(root, QStringLiteral("Item name or number"));
        buy_box = test::box_with_placeholder(root, QStringLiteral("e.g. 45s or 1g 20s"));
        sell_box = test::box_with_placeholder(root, QStringLiteral("e.g. 2g"));
        note_box = test::box_with_placeholder(root, QStringLiteral("Optional"));
        alerts_on = root->findChild<QCheckBox*>();
        status = editor->findChild<QLabel*>(QStringLiteral("aucStatus"));
    }

    // The assertion leaves just this helper, not the calling test, so a missing button shows as a
    // failure here and the test goes on.
    void click(const char* text) {
        QPushButton* button = button_named(root, QString::fromUtf8(text));
        ASSERT_NE(button, nullptr) << text;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Adds through the editor as the player does.
    void add(const QString& item, const QString& buy, const QString& sell = {}, const QString& note = {}) {
        // Also pressed when a refused entry is still open. All four boxes are then typed over, the
        // empty ones too, so nothing from the entry before is left in them.
        click("Add Item");
        test::type_into(item_box, item);
        test::type_into(buy_box, buy);
        test::type_into(sell_box, sell);
        test::type_into(note_box, note);
        click("Save");
    }
    // The displayed text of one column from top to bottom, as the table's model gives it.
    std::vector<QString> column(int c) const {
        std::vector<QString> out;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            out.push_back(table->model()->index(r, c).data().toString());
        return out;
    }
    // Puts the object name in front of the text, so one comparison checks the style as well as the
    // words: aucAlert for an alert, aucNote for the line shown when there is none.
    std::vector<std::string> alert_texts() const {
        std::vector<std::string> out;
        const QWidget* body = root->findChild<QWidget*>(QStringLiteral("aucCardBody"));
        for (const QLabel* label : body->findChildren<QLabel*>())
            out.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
        return out;
    }
    // The name's ending changes with the source, aucBadgeApi or aucBadgeLive, so the search goes
    // by its beginning.
    QLabel* source_badge() const {
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->objectName().startsWith(QStringLiteral("aucBadge"))) return label;
        return nullptr;
    }
    // Several notes share the object name; this one is told apart by a sentence that stays the
    // same in all its states. Null if that wording changes.
    QLabel* source_note() const {
        for (QLabel* label : root->findChildren<QLabel*>(QStringLiteral("aucNote")))
            if (label->text().contains(QStringLiteral("Each price uses"))) return label;
        return nullptr;
    }
    // Needs at least one recorded save, because back() on an empty vector is undefined. The
    // reference is also no longer good after the next save or a clear.
    const std::vector<lw::WatchItem>& last_saved() const { return recorded.watchlists.back(); }

    const test::ScopedTimeZone zone{"UTC0"};
    test::RecordedCallbacks recorded;
    AuctionsPage page;
    QWidget* root = nullptr;
    QTableView* table = nullptr;
    QFrame* editor = nullptr;
    QLineEdit* item_box = nullptr;
    QLineEdit* buy_box = nullptr;
    QLineEdit* sell_box = nullptr;
    QLineEdit* note_box = nullptr;
    QCheckBox* alerts_on = nullptr;
    QLabel* status = nullptr;
};

// Before any data the tab must stand on its own: empty table, disabled buttons, a hint in place of
// alerts. The editor opens, but Save has no house to file an entry under.
TEST_F(WatchlistTabTest, WithoutASnapshotTheListIsEmptyAndNothingCanBeSaved) {
    ASSERT_NE(table, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_TRUE(table->isColumnHidden(6)) << "the note";
    EXPECT_FALSE(button_named(root, QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(button_named(root, QStringLiteral("Remove"))->isEnabled());
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"aucNote: " + empty_note.toStdString()}));
    EXPECT_EQ(source_badge()->text(), QStringLiteral("Blizzard API"));
    EXPECT_EQ(source_badge()->objectName(), QStringLiteral("aucBadgeApi"));
    EXPECT_EQ(
        source_note()->text(),
        QStringLiteral("Blizzard API: no data yet.\nLive In-Game Scan: none yet. Scan at the auction house in the "
                       "game and it shows here at once.\nEach price uses whichever of the two is newer for that "
                       "item."));

    // The number and the price are both valid, so the missing house is the one reason left to
    // refuse.
    add(QStringLiteral("2840"), QStringLiteral("50s"));
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(status->text(), QStringLiteral("There is no auction house to watch yet."));
    EXPECT_TRUE(recorded.watchlists.empty());

    // A list of houses without their market isn't enough either. The editor is still open with its
    // input, so Save alone is clicked.
    page.apply_snapshot(test::houses_only_snapshot());
    click("Save");
    EXPECT_EQ(status->text(), QStringLiteral("There is no auction house to watch yet."));
}

// The four entries cover the shown house, another house with its own price, one without a name and
// one without any data. What they can't know shows as an id, a dash or "No price yet".
TEST_F(WatchlistTabTest, TheTableShowsTheWorkingListWithHousesPricesAndReachedTargets) {
    auto snap = summary_market_snapshot();
    // The first entry has reached both targets: 52s 66c is 5266 copper, below the 6000 to buy at
    // and above the 5000 to sell at. The second stands at 48s, far above its 100.
    snap->watchlist = {entry(2840, "4372-horde", 6000, 5000), entry(2840, "4372-alliance", 100, 0, "cheap"),
                       entry(765, "77-neutral", 10), entry(2770, "9-nowhere", 0, 10, {}, false)};
    snap->alerts = {alert(snap->watchlist[0], 0, "Copper Bar is at 52s 66c"),
                    alert(snap->watchlist[0], 1, "Copper Bar is at 52s 66c, above 50s")};
    page.apply_snapshot(snap);
    EXPECT_EQ(column(0), (std::vector<QString>{QStringLiteral("Copper Bar"), QStringLiteral("Copper Bar"),
                                               QStringLiteral("Silverleaf"), QStringLiteral("Copper Ore")}));
    EXPECT_EQ(column(1), (std::vector<QString>{QStringLiteral("Stormrage Horde"), QStringLiteral("Stormrage"),
                                               QStringLiteral("77-neutral"), QStringLiteral("9-nowhere")}))
        << "a house without a name shows its id";
    EXPECT_EQ(column(4), (std::vector<QString>{QStringLiteral("52s 66c"), QStringLiteral("48s"), dash, dash}));
    EXPECT_EQ(column(5),
              (std::vector<QString>{QStringLiteral("Blizzard API, 1 h old"), QStringLiteral("Blizzard API, 2 h old"),
                                    QStringLiteral("No price yet"), QStringLiteral("No price yet")}));
    EXPECT_TRUE(button_named(root, QStringLiteral("Edit"))->isEnabled());
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"aucAlert: ▼ Buy target reached\nCopper Bar is at 52s 66c",
                                                       "aucAlert: ▲ Sell target reached\nCopper Bar is at 52s 66c, "
                                                       "above 50s"}));
    // The reached targets are coloured; the same item on another house is not.
    const QModelIndex buy = table->model()->index(0, 2);
    const QModelIndex other = table->model()->index(1, 2);
    EXPECT_TRUE(buy.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(other.data(Qt::ForegroundRole).isValid());

    // A snapshot without alerts must take the old ones off the card.
    snap = summary_market_snapshot();
    page.apply_snapshot(snap);
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"aucNote: " + quiet_note.toStdString()}));
}

// Typed in lower case, the name still finds Tin Ore; 1g 20s becomes 12000 copper and the note
// loses its outer blanks. The entry goes to the end of the list, under the house shown.
TEST_F(WatchlistTabTest, AddingResolvesTheItemAndSavesTheWholeList) {
    page.apply_snapshot(summary_market_snapshot());
    add(QStringLiteral("tin ore"), QStringLiteral("1g 20s"), QString(), QStringLiteral("  for bars  "));
    EXPECT_TRUE(editor->isHidden());
    // One save for one addition, holding the full list and not just the new entry.
    ASSERT_EQ(recorded.watchlists.size(), 1u);
    std::vector<lw::WatchItem> expected = summary_market_snapshot()->watchlist;
    expected.push_back(entry(2771, "4372-horde", 12000, 0, "for bars"));
    EXPECT_EQ(last_saved(), expected);
    EXPECT_EQ(page.working_watchlist(), expected);
    EXPECT_EQ(column(0).back(), QStringLiteral("Tin Ore"));
    // No message from an earlier try may stay after a success.
    EXPECT_EQ(status->text(), QString());
}

// A number is taken from 1 to 10000000, even one the catalogue lacks. Text is compared without
// regard to case: an equal name wins, otherwise the text must occur in exactly one name.
TEST_F(WatchlistTabTest, TheItemBoxTakesNumbersAndNamesAsTheRulesSay) {
    auto snap = summary_market_snapshot();
    // Starting empty, and with a different item in each accepted case, a save always appends, so
    // the last entry is the one just typed.
    snap->watchlist.clear();
    page.apply_snapshot(snap);
    const struct {
        const char* typed;
        std::int64_t item;  // 0: refused
    } cases[] = {
        {"123456", 123456},      // a number the catalogue does not know
        {"10000000", 10000000},  //
        {"0", 0},                //
        {"-5", 0},               //
        {"10000001", 0},         //
        {"COPPER BAR", 2840},    // equal to a name, though two more names contain it
        {"bronze", 2841},        // in one name only
        {"copper", 0},           // in three names
        {"ore", 0},              // in two
        {"silverleaf ", 765},    // trimmed
        {"Nothing like it", 0},  //
        {"   ", 0},              //
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that an empty recorder means this entry was refused.
        recorded.watchlists.clear();
        // The price is valid throughout, which leaves the item as the sole thing that can fail.
        add(QString::fromUtf8(c.typed), QStringLiteral("1s"));
        if (c.item == 0) {
            EXPECT_TRUE(recorded.watchlists.empty()) << c.typed;
            EXPECT_EQ(status->text(), pick_item) << c.typed;
            // After a refusal the editor stays open for the player to correct the text.
            EXPECT_FALSE(editor->isHidden()) << c.typed;
        } else {
            ASSERT_EQ(recorded.watchlists.size(), 1u) << c.typed;
            EXPECT_EQ(last_saved().back().itemId, c.item) << c.typed;
        }
    }
}

// The item is checked before the prices: in the last case both are wrong and the message is about
// the item. A price left empty is fine as long as the other one is given.
TEST_F(WatchlistTabTest, PricesAreCheckedAfterTheItem) {
    page.apply_snapshot(summary_market_snapshot());
    const struct {
        const char* item;
        const char* buy;
        const char* sell;
        const char* message;
    } cases[] = {
        {"2840", "", "", "Give a buy target, a sell target, or both."},
        {"2840", "lots", "", "Write a price like 45s, 1g 20s or 2g."},
        {"2840", "", "2x", "Write a price like 45s, 1g 20s or 2g."},
        {"copper", "lots", "", "Pick an item from the list, or type its item number."},
    };
    for (const auto& c : cases) {
        add(QString::fromUtf8(c.item), QString::fromUtf8(c.buy), QString::fromUtf8(c.sell));
        EXPECT_EQ(status->text(), QString::fromUtf8(c.message)) << c.item << "|" << c.buy << "|" << c.sell;
        EXPECT_EQ(item_box->text(), QString::fromUtf8(c.item)) << "the editor keeps the player's input";
    }
    // No refused try may reach the recorder or leave a trace in the working list.
    EXPECT_TRUE(recorded.watchlists.empty());
    EXPECT_EQ(page.working_watchlist(), summary_market_snapshot()->watchlist);
}

// The item and the price pass their own checks here, so it is the entry as a whole that is turned
// down, once for its note and once for its house.
TEST_F(WatchlistTabTest, EntriesThatCannotBeKeptAreRefused) {
    page.apply_snapshot(summary_market_snapshot());
    // 101 characters, 202 bytes once written as UTF-8.
    const QString long_note = QString(101, QChar(0x00E9));
    // The accented letter takes two bytes, so the note is twice as long in storage as it looks in
    // the box.
    add(QStringLiteral("2840"), QStringLiteral("1s"), QString(), long_note);
    EXPECT_EQ(status->text(), QStringLiteral("That entry cannot be kept. Check the prices and the note."));

    auto commodities = summary_market_snapshot();
    // This market isn't a house that an entry can be filed under, although its snapshot has
    // prices.
    commodities->house_id = "commodities";
    page.apply_snapshot(commodities);
    add(QStringLiteral("2840"), QStringLiteral("1s"));
    EXPECT_EQ(status->text(), QStringLiteral("That entry cannot be kept. Check the prices and the note."));
    EXPECT_TRUE(recorded.watchlists.empty());
}

// An item has one entry per house. Adding it again overwrites that entry where it stands, so the
// second of three changes to 20000 copper and its neighbours keep their places.
TEST_F(WatchlistTabTest, AddingAWatchedItemOfTheSameHouseReplacesIt) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-alliance", 5), entry(2840, "4372-horde", 40), entry(765, "4372-horde", 9)};
    page.apply_snapshot(snap);
    add(QStringLiteral("Copper Bar"), QStringLiteral("2g"));
    EXPECT_EQ(last_saved(),
              (std::vector<lw::WatchItem>{entry(2840, "4372-alliance", 5), entry(2840, "4372-horde", 20000),
                                          entry(765, "4372-horde", 9)}));

    auto other = summary_market_snapshot();
    // Now the Alliance house is shown and the list is the one just saved. Silverleaf is watched on
    // the Horde side alone, so adding it here makes a fourth entry.
    other->house_id = "4372-alliance";
    other->watchlist = last_saved();
    page.apply_snapshot(other);
    add(QStringLiteral("Silverleaf"), QStringLiteral("3s"));
    EXPECT_EQ(last_saved().size(), 4u) << "the same item on another house is a new entry";
    EXPECT_EQ(last_saved().back(), entry(765, "4372-alliance", 300));
}

// The limit of 500 counts for entries that would be new; replacing one or editing one leaves the
// count alone and must go through.
TEST_F(WatchlistTabTest, AFullListTakesNoNewItemButEditsStillWork) {
    auto snap = summary_market_snapshot();
    snap->watchlist.clear();
    // Items 100001 to 100500, so item 100007 is at index 6 and 100500 at index 499.
    for (int i = 1; i <= 500; ++i)
        snap->watchlist.push_back(entry(100000 + i, "4372-horde", i));
    page.apply_snapshot(snap);
    add(QStringLiteral("2840"), QStringLiteral("1s"));
    EXPECT_EQ(status->text(), QStringLiteral("The watchlist is full (500 items). Remove one first."));
    EXPECT_TRUE(recorded.watchlists.empty());

    add(QStringLiteral("100007"), QStringLiteral("9s"));
    // A refused save isn't recorded, so this is the first one.
    ASSERT_EQ(recorded.watchlists.size(), 1u) << "the same item replaces its entry";
    EXPECT_EQ(last_saved()[6], entry(100007, "4372-horde", 900));

    // The last row, to show that an edit at the very end of a full list isn't taken for an
    // addition.
    table->setCurrentIndex(table->model()->index(499, 0));
    click("Edit");
    test::type_into(buy_box, QStringLiteral("7c"));
    click("Save");
    ASSERT_EQ(recorded.watchlists.size(), 2u);
    EXPECT_EQ(last_saved().size(), 500u);
    EXPECT_EQ(last_saved()[499], entry(100500, "4372-horde", 7));
}

// An entry opens with its own values, written as a player would type them: 12000 copper is "1g
// 20s". Add Item starts from the item chosen in the terminal, with no prices and alerts on,
// whatever was open before.
TEST_F(WatchlistTabTest, TheEditorOpensForTheEntryOrFromTheChosenItem) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-horde", 12000, 20000, "bars", false)};
    page.apply_snapshot(snap);
    ASSERT_EQ(page.chosen_item(), 2840);

    // The last argument makes it a double-click, which opens the editor like the Edit button.
    test::click_row(table, 0, true);
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(page.tab_stack()->currentIndex(), 3) << "a double-click stays on the tab";
    EXPECT_EQ(item_box->text(), QStringLiteral("Copper Bar"));
    EXPECT_EQ(buy_box->text(), QStringLiteral("1g 20s"));
    EXPECT_EQ(sell_box->text(), QStringLiteral("2g"));
    EXPECT_EQ(note_box->text(), QStringLiteral("bars"));
    EXPECT_FALSE(alerts_on->isChecked());
    // The completer and its model are checked before use, as both are dereferenced below.
    ASSERT_NE(item_box->completer(), nullptr);
    const auto* names = qobject_cast<QStringListModel*>(item_box->completer()->model());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->stringList(), (QStringList{QStringLiteral("Silverleaf"), QStringLiteral("Copper Ore"),
                                                QStringLiteral("Tin Ore"), QStringLiteral("Copper Bar")}))
        << "the shown house's items the catalogue knows, in the summary's order";
    // Suggestions match inside a name too, in line with how typed text is looked up on Save.
    EXPECT_EQ(item_box->completer()->filterMode(), Qt::MatchContains);

    click("Cancel");
    EXPECT_TRUE(editor->isHidden());
    click("Add Item");
    EXPECT_EQ(item_box->text(), QStringLiteral("Copper Bar")) << "the item chosen in the terminal";
    EXPECT_EQ(buy_box->text(), QString());
    // The entry opened before had its alerts off; that must not carry over to a new one.
    EXPECT_TRUE(alerts_on->isChecked());
}

// The editor shows an entry's item by name; saving it unchanged keeps the entry's item, also when
// the catalogue lacks the item ("Item <id>") or another item has the same name.
TEST_F(WatchlistTabTest, TheNameTheEditorShowsKeepsItsItem) {
    auto snap = summary_market_snapshot();
    // A second Copper Bar, listed after the first, so that a lookup by name would land on 2840
    // instead of 5000.
    snap->catalog->items.push_back(test::catalog_item(5000, "Copper Bar", "Ore & Bars", "", 1));
    // The catalogue doesn't know 123456, so its shown name can be resolved neither as a number nor
    // as a catalogue name.
    snap->watchlist = {entry(5000, "4372-horde", 5), entry(123456, "4372-horde", 6)};
    page.apply_snapshot(snap);
    for (int row : {0, 1}) {
        table->setCurrentIndex(table->model()->index(row, 0));
        click("Edit");
        // Just the price is typed. The item text stays as the editor filled it in, and that must
        // keep the entry's id.
        test::type_into(buy_box, QStringLiteral("9c"));
        click("Save");
    }
    EXPECT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(5000, "4372-horde", 9), entry(123456, "4372-horde", 9)}));

    // The same text as for entry 5000, but now it came from the chosen item 2840. So the text
    // alone doesn't decide, but also where it came from.
    click("Add Item");
    EXPECT_EQ(item_box->text(), QStringLiteral("Copper Bar"));
    test::type_into(buy_box, QStringLiteral("1c"));
    click("Save");
    EXPECT_EQ(last_saved().back(), entry(2840, "4372-horde", 1)) << "the item chosen in the terminal";

    // A name typed anew is looked up: the first of the two.
    click("Add Item");
    // Typing breaks the tie to the prefilled item, and the catalogue's first Copper Bar is taken.
    // As 2840 is watched by now, its entry is replaced: the buy target goes from 1 to 2.
    test::type_into(item_box, QStringLiteral("copper bar"));
    test::type_into(buy_box, QStringLiteral("2c"));
    click("Save");
    EXPECT_EQ(last_saved().back(), entry(2840, "4372-horde", 2));
}

// The editor has no field for the house, so Save files the entry under the one shown. It keeps its
// place at the top and its buy target of 5, and gains the sell target of 30000 copper.
TEST_F(WatchlistTabTest, EditingAnotherHousesEntryMovesItToTheShownHouse) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-alliance", 5), entry(765, "4372-horde", 9)};
    page.apply_snapshot(snap);
    table->setCurrentIndex(table->model()->index(0, 0));
    click("Edit");
    test::type_into(sell_box, QStringLiteral("3g"));
    alerts_on->setChecked(false);
    click("Save");
    EXPECT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(2840, "4372-horde", 5, 30000, {}, false),
                                                        entry(765, "4372-horde", 9)}));
}

// Remove works on the table's current row. Without one it must do nothing at all, not even save
// the same list again.
TEST_F(WatchlistTabTest, RemoveTakesTheCurrentEntryOrNothing) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-horde", 5)};
    snap->alerts = {alert(snap->watchlist[0], 0, "Copper Bar is cheap")};
    page.apply_snapshot(snap);
    // An invalid index clears the current row, which the table may have set when the list arrived.
    table->setCurrentIndex(QModelIndex());
    click("Remove");
    EXPECT_TRUE(recorded.watchlists.empty());

    // The editor is open during the removal, to show that it closes and can't save into the
    // shortened list.
    click("Add Item");
    table->setCurrentIndex(table->model()->index(0, 0));
    click("Remove");
    ASSERT_EQ(recorded.watchlists.size(), 1u);
    EXPECT_TRUE(last_saved().empty());
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(table->model()->rowCount(), 0);
    // With no entries left there is nothing to edit or remove, so both buttons are off again.
    EXPECT_FALSE(button_named(root, QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(button_named(root, QStringLiteral("Remove"))->isEnabled());
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"aucAlert: ▼ Buy target reached\nCopper Bar is cheap"}))
        << "the snapshot's alerts stay until the next one";
}

// A sync begins; the player removes an entry; the sync's snapshot, older than the removal, arrives;
// the player edits another entry and saves. The removed entry stays removed and the edited one is
// the one changed.
TEST_F(WatchlistTabTest, AStaleSnapshotDoesNotBringBackARemovedEntry) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-horde", 40), entry(2770, "4372-horde", 90), entry(765, "4372-horde", 9)};
    // The second argument is the generation of the list at the time the sync began; here nothing
    // has changed since.
    page.apply_snapshot(snap, page.watchlist_generation());

    // Has to be read before the removal. The removal moves the page's generation on, and that
    // difference marks the snapshot as stale.
    const std::uint64_t sync_began = page.watchlist_generation();
    table->setCurrentIndex(table->model()->index(0, 0));
    click("Remove");
    ASSERT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(2770, "4372-horde", 90), entry(765, "4372-horde", 9)}));

    // Still holds all three entries, but began before the last change, so its list is ignored and
    // the removed one stays away.
    page.apply_snapshot(snap, sync_began);
    EXPECT_EQ(column(0), (std::vector<QString>{QStringLiteral("Copper Ore"), QStringLiteral("Silverleaf")}));

    // Row 1 is Silverleaf in the working list but Copper Ore in the stale one. Taking the row from
    // the wrong list would change Copper Ore's target of 90.
    test::click_row(table, 1, true);
    test::type_into(buy_box, QStringLiteral("15c"));
    click("Save");
    EXPECT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(2770, "4372-horde", 90), entry(765, "4372-horde", 15)}));
    EXPECT_EQ(page.working_watchlist(), last_saved());
}

// The list is replaced while the editor is open (a sync begun after the last change brings the
// store's list, with an entry the player added elsewhere in front): Save changes the entry the
// editor was opened for, wherever it is now.
TEST_F(WatchlistTabTest, SaveChangesTheEditedEntryWhereverTheNewListPutIt) {
    auto snap = summary_market_snapshot();
    snap->watchlist = {entry(2840, "4372-horde", 40), entry(2770, "4372-horde", 90)};
    page.apply_snapshot(snap);
    // Opens the editor on Copper Ore at row 1, which is the position the next snapshot will give
    // to Copper Bar.
    test::click_row(table, 1, true);
    ASSERT_EQ(item_box->text(), QStringLiteral("Copper Ore"));

    auto newer = summary_market_snapshot();
    newer->watchlist = {entry(765, "4372-horde", 9), entry(2840, "4372-horde", 40), entry(2770, "4372-horde", 90)};
    // With the current generation the snapshot counts as newer than the player's last change, so
    // its list replaces the working one while the editor stays open.
    page.apply_snapshot(newer, page.watchlist_generation());
    test::type_into(buy_box, QStringLiteral("1s"));
    click("Save");
    // Copper Ore is now at row 2 and gets the 100 copper there. Going by the remembered row would
    // have overwritten Copper Bar's 40.
    EXPECT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(765, "4372-horde", 9), entry(2840, "4372-horde", 40),
                                                        entry(2770, "4372-horde", 100)}));

    // An entry that has gone meanwhile is saved as a new one.
    test::click_row(table, 0, true);
    auto gone = summary_market_snapshot();
    gone->watchlist = {entry(2840, "4372-horde", 40)};
    page.apply_snapshot(gone, page.watchlist_generation());
    test::type_into(buy_box, QStringLiteral("2s"));
    click("Save");
    // Added at the end: the player's input isn't lost, and no other entry is overwritten for it.
    EXPECT_EQ(last_saved(), (std::vector<lw::WatchItem>{entry(2840, "4372-horde", 40), entry(765, "4372-horde", 200)}));
}

// The badge names the newer of the two sources, while the note gives the age of both. The same
// snapshot object is changed and applied again, so the page must read it anew each time.
TEST_F(WatchlistTabTest, TheSourceCardTellsWhichPriceIsNewer) {
    auto snap = summary_market_snapshot();
    page.apply_snapshot(snap);
    EXPECT_EQ(source_badge()->text(), QStringLiteral("Blizzard API"));
    EXPECT_EQ(source_note()->text(),
              QStringLiteral("Blizzard API: 1 h old, refreshed about once an hour.\nLive In-Game Scan: none yet. Scan "
                             "at the auction house in the game and it shows here at once.\nEach price uses whichever "
                             "of the two is newer for that item."));

    lw::RealmScan scan;
    // 5400 seconds are an hour and a half, given as "1 h old": the age is cut to whole hours. The
    // summary reads the same but is newer, so the badge stays with it.
    scan.time = test::synced - 5400;  // older than the summary
    // 1234 items, enough to show the thousands separator in the count.
    for (std::int64_t id = 1; id <= 1234; ++id)
        scan.items[id] = lw::RealmScanItem{id, 10, 0, 0, 0, scan.time};
    snap->scan = scan;
    page.apply_snapshot(snap);
    EXPECT_EQ(source_badge()->text(), QStringLiteral("Blizzard API"));
    EXPECT_EQ(source_badge()->objectName(), QStringLiteral("aucBadgeApi"));
    EXPECT_TRUE(source_note()->text().contains(
        QStringLiteral("Live In-Game Scan: 1 h old, 1,234 items from your own scan at the auction house.")));

    // 89 seconds still read as "just now", and the scan has become the newer source.
    snap->scan->time = test::synced - 89;
    page.apply_snapshot(snap);
    EXPECT_EQ(source_badge()->text(), QStringLiteral("Live In-Game Scan"));
    EXPECT_EQ(source_badge()->objectName(), QStringLiteral("aucBadgeLive"));
    EXPECT_TRUE(source_note()->text().contains(QStringLiteral("Live In-Game Scan: just now, 1,234 items")));
}

// Names, notes and alert messages come from outside the program. A label left to detect the format
// by itself would draw such text as markup, so the tags must appear as typed.
TEST_F(WatchlistTabTest, ServerTextsStayPlainText) {
    auto snap = summary_market_snapshot();
    snap->catalog->items[0].name = "<b>Silverleaf</b>";
    snap->watchlist = {entry(765, "4372-horde", 9, 0, "<i>note</i>")};
    snap->alerts = {alert(snap->watchlist[0], 0, "<b>Silverleaf</b> is cheap")};
    page.apply_snapshot(snap);
    // Goes over all the labels of the tab and not a chosen few, so a label added later is covered
    // as soon as it shows one of these texts.
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('<'))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    // The table has no label to check; its model must pass the name on unchanged.
    EXPECT_EQ(column(0).front(), QStringLiteral("<b>Silverleaf</b>"));
}

}  // namespace
}  // namespace hubui::auc
