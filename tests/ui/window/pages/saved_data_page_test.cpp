// "Saved data" on the fixture home: the tree of saved files, a file read on the page's own worker
// and shown read-only, the reader's sentence for a file that cannot be read, the reads that come
// back too late, and the value tree's columns at the window's two sizes.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <string>

#include "tests/install/engine/install_fixture.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/saved_data_page.h"

namespace hubui {
namespace {

using test::apply_theme_once;
using test::WindowTest;

// "text" for an item, "text [index]" for a file item, children indented below.
void outline(const QTreeWidgetItem* item, int depth, std::vector<std::string>& out) {
    std::string line = std::string(static_cast<std::size_t>(depth) * 2, ' ') + item->text(0).toStdString();
    const QVariant index = item->data(0, SavedDataPage::file_index_role);
    if (index.isValid()) line += " [" + std::to_string(index.toInt()) + "]";
    out.push_back(line);
    for (int i = 0; i < item->childCount(); ++i)
        outline(item->child(i), depth + 1, out);
}

QTreeWidgetItem* find_item(QTreeWidget* tree, const QString& text, int nth = 0) {
    const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return nth < items.size() ? items[nth] : nullptr;
}

// Chooses the item as a click would and waits until the page has read what it chose.
void choose(SavedDataPage* page, QTreeWidgetItem* item) {
    page->files_tree()->setCurrentItem(item);
    EXPECT_TRUE(test::wait_until([page] { return !page->reading(); }));
}

// The result label's text for a view, as the page shows it.
QString shown_html(const hub::SavedFileView& view) {
    return result_html(view.status) + "<br>" + color_span(theme::inkSoft, true) +
           QString::fromStdString(view.path).toHtmlEscaped() + "</span>";
}

// The window with Aldra's saved file (WoW Forever, ACC1, Mistvale) holding the text given, shown at
// that size on Saved data with that file read.
class SavedDataTest : public WindowTest {
protected:
    SavedDataPage* open_on_aldra(const std::string& text, QSize size) {
        temp.write(std::string("home/") + test::game_below_home +
                       "/_forever_/WTF/Account/ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
                   text);
        MainWindow& w = open_window();
        w.show_page(PageId::saved_data);
        w.resize(size);
        w.show();
        SavedDataPage* page = w.saved_data_page();
        choose(page, find_item(page->files_tree(), "Aldra (Mistvale)")->child(0));
        QApplication::processEvents();
        return page;
    }
};

// Top-level items inserted into the value tree, counted by the insertions its model announces.
int top_level_insertions(const QSignalSpy& spy) {
    int count = 0;
    for (const QList<QVariant>& call : spy)
        count += call.at(0).value<QModelIndex>().isValid() ? 0 : 1;
    return count;
}

TEST_F(WindowTest, SavedDataListsEveryFileByVersionAccountAndCharacter) {
    MainWindow& w = open_window();
    SavedDataPage* page = w.saved_data_page();
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageTitle")->text(), "Saved data");
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageLead")->text(),
              "Pick a file to see what the game last saved. Corvane Hub only reads here; it changes nothing.");
    EXPECT_EQ(page->files_tree()->headerItem()->text(0), "Saved files");
    EXPECT_EQ(page->values()->headerItem()->text(0), "Name");
    EXPECT_EQ(page->values()->headerItem()->text(1), "Value");
    EXPECT_EQ(page->values()->columnWidth(0), 280);
    EXPECT_EQ(page->values()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(page->result()->objectName(), "result");
    EXPECT_EQ(page->result()->text(), "Choose a saved file on the left.");

    std::vector<std::string> lines;
    for (int i = 0; i < page->files_tree()->topLevelItemCount(); ++i)
        outline(page->files_tree()->topLevelItem(i), 0, lines);
    const std::vector<std::string> expected = {
        "Classic Era",
        "  Account ACC1",
        "    Shared by all characters: Corvane Zovor data [0]",
        "    Brom (Stonereach)",
        "      Corvane Zovor data [1]",
        "WoW Forever",
        "  Account ACC1",
        "    Shared by all characters: Corvane Zovor data [2]",
        "    Oldtimer (Ashbury)",
        "      Old Lanternway data [3]",
        "    <img src=x> (Mistvale)",
        "      Corvane Zovor data [4]",
        "    Aldra (Mistvale)",
        "      Corvane Zovor data [5]",
        "  Account ACC2",
        "    Shared by all characters: Corvane Zovor data [6]",
    };
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(page->saved_files().size(), 7u);
    EXPECT_EQ(page->saved_files()[3].character, "Oldtimer");
    EXPECT_TRUE(page->saved_files()[3].legacy);
    EXPECT_EQ(page->saved_files()[6].account, "ACC2");
    EXPECT_TRUE(page->files_tree()->topLevelItem(1)->child(0)->isExpanded());
}

// In a narrow window the file names take the pane's width and are cut in the middle, where two
// names of one account differ, with each whole name in its item's tool tip.
TEST_F(WindowTest, SavedDataNamesAreCutInTheMiddleWithTheWholeNameInTheirToolTips) {
    MainWindow& w = open_window();
    SavedDataPage* page = w.saved_data_page();
    const QHeaderView* files = page->files_tree()->header();
    EXPECT_TRUE(files->stretchLastSection());
    EXPECT_EQ(page->files_tree()->textElideMode(), Qt::ElideMiddle);
    EXPECT_GE(page->files_tree()->minimumWidth(), 200);
    int items = 0;
    for (QTreeWidgetItemIterator it(page->files_tree()); *it != nullptr; ++it, ++items)
        EXPECT_EQ((*it)->toolTip(0), whole_text_tip((*it)->text(0))) << (*it)->text(0).toStdString();
    EXPECT_EQ(items, 16);
}

// In a window of 1300 px (where a third of the page is not enough) the files pane is as wide as its names need (up to
// half the page), so none is cut; once the user has moved the divider, filling the tree again leaves it there.
TEST_F(WindowTest, SavedDataFilesPaneFitsItsNames) {
    MainWindow& w = open_window();
    w.show_page(PageId::saved_data);
    w.resize(1300, 800);
    w.show();
    QApplication::processEvents();
    const QTreeWidget* files = w.saved_data_page()->files_tree();
    auto* splitter = qobject_cast<QSplitter*>(files->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const QAbstractItemView* view = files;
    EXPECT_GE(files->viewport()->width(), view->sizeHintForColumn(0));
    EXPECT_LE(files->width(), splitter->width() / 2);

    splitter->setSizes({210, splitter->width() - 211});
    Q_EMIT splitter->splitterMoved(210, 1);
    QApplication::processEvents();
    const int chosen = files->width();
    ASSERT_LT(chosen, 220);
    w.refresh_saved_data_page();
    QApplication::processEvents();
    EXPECT_EQ(files->width(), chosen);
}

// Two game folders hold WoW Forever: each of its items names its game folder, so that the two can
// be told apart; Classic Era, found once, keeps its plain name.
TEST_F(WindowTest, SavedDataTellsGameFoldersOfOneFlavourApart) {
    const std::string second = second_game();
    MainWindow& w = open_window();
    const QTreeWidget* tree = w.saved_data_page()->files_tree();
    std::vector<QString> tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tops.push_back(tree->topLevelItem(i)->text(0));
    EXPECT_EQ(tops, (std::vector<QString>{"Classic Era", "WoW Forever  (" + QString::fromStdString(game()) + ")",
                                          "WoW Forever  (" + QString::fromStdString(second) + ")"}));
}

// The file is read on the page's worker: until it is in, the page shows what it showed, with a
// busy pointer; then the tree and the reader's sentence, and the file is as it was.
TEST_F(WindowTest, AChosenFileIsReadOnTheWorkerAndShownReadOnly) {
    MainWindow& w = open_window();
    w.show_page(PageId::saved_data);
    SavedDataPage* page = w.saved_data_page();
    const std::string path = saved(lw::Flavor::classic_era, "ACC1/SavedVariables/CorvaneSuite.lua");
    const std::string before = lw::test::TempFolder::read(path);

    gated.close_gate_to_reads();
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data"));
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    EXPECT_TRUE(page->reading());
    EXPECT_EQ(page->widget()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(page->values()->topLevelItemCount(), 0);
    EXPECT_EQ(page->result()->text(), "Choose a saved file on the left.");
    EXPECT_TRUE(w.jobs_idle()) << "the window's own runner stays free";

    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return !page->reading(); }));
    EXPECT_EQ(page->widget()->cursor().shape(), Qt::ArrowCursor);
    ASSERT_EQ(page->values()->topLevelItemCount(), 1);
    QTreeWidgetItem* table = page->values()->topLevelItem(0);
    EXPECT_EQ(table->text(0), "CorvaneSuiteDB");
    EXPECT_EQ(table->text(1), "1 entry");
    EXPECT_TRUE(table->isExpanded());
    ASSERT_EQ(table->childCount(), 1);
    EXPECT_EQ(table->child(0)->text(0), "gold");
    EXPECT_EQ(table->child(0)->text(1), "12");
    EXPECT_EQ(page->result()->text(), "<b>This is what the game last saved. Corvane Hub only reads it here.</b><br>" +
                                          color_span(theme::inkSoft, true) +
                                          QString::fromStdString(path).toHtmlEscaped() + "</span>");
    EXPECT_EQ(lw::test::TempFolder::read(path), before);

    // An item that is no file leaves the shown file as it is, and reads nothing.
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Account ACC1"));
    EXPECT_FALSE(page->reading());
    EXPECT_EQ(page->values()->topLevelItemCount(), 1);
}

// A file the reader refuses shows the reader's own sentence; nothing is thrown, nothing is shown
// of it, and the page goes on working.
TEST_F(WindowTest, AFileThatCannotBeReadShowsTheReadersSentence) {
    MainWindow& w = open_window();
    w.show_page(PageId::saved_data);
    SavedDataPage* page = w.saved_data_page();
    const lw::SavedVarsFile cut = page->saved_files()[6];
    choose(page, find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data", 2));
    EXPECT_EQ(page->values()->topLevelItemCount(), 0);
    const hub::SavedFileView view = hub->open_saved_file(cut);
    EXPECT_FALSE(view.opened);
    EXPECT_EQ(page->result()->text(), shown_html(view));
    EXPECT_TRUE(
        page->result()->text().startsWith("<b>" + QString::fromStdString(view.status.headline).toHtmlEscaped()));

    // A file gone since the scan says so.
    std::filesystem::remove(saved(lw::Flavor::forever, "ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua"));
    choose(page, page->files_tree()->topLevelItem(1)->child(0)->child(3)->child(0));
    EXPECT_TRUE(page->result()->text().startsWith("<b>This saved file is not there any more.</b>"))
        << page->result()->text().toStdString();
}

TEST_F(WindowTest, ARefreshEmptiesTheValuesAndAsksForAFileAgain) {
    MainWindow& w = open_window();
    SavedDataPage* page = w.saved_data_page();
    choose(page, find_item(page->files_tree(), "Corvane Zovor data"));
    ASSERT_GT(page->values()->topLevelItemCount(), 0);
    w.refresh_saved_data_page();
    EXPECT_EQ(page->values()->topLevelItemCount(), 0);
    EXPECT_EQ(page->result()->text(), "Choose a saved file on the left.");
    EXPECT_EQ(page->saved_files().size(), 7u);
}

// Files chosen one after another while the first is read: the page reads the last one chosen
// next and shows only that; the first read's result, come back after another file was chosen, is
// dropped unshown.
TEST_F(WindowTest, AReadThatComesBackAfterAnotherFileWasChosenIsDropped) {
    MainWindow& w = open_window();
    w.show_page(PageId::saved_data);
    SavedDataPage* page = w.saved_data_page();
    QSignalSpy inserted(page->values()->model(), &QAbstractItemModel::rowsInserted);
    gated.close_gate_to_reads();
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data"));
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    page->files_tree()->setCurrentItem(
        find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data", 1));
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Aldra (Mistvale)")->child(0));
    EXPECT_TRUE(page->reading());

    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return !page->reading(); }));
    EXPECT_EQ(top_level_insertions(inserted), 1);
    ASSERT_EQ(page->values()->topLevelItemCount(), 1);
    EXPECT_EQ(page->values()->topLevelItem(0)->text(0), "CorvaneSuiteCharDB");
    ASSERT_EQ(page->values()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(page->values()->topLevelItem(0)->child(0)->text(1), "60");
    EXPECT_EQ(page->result()->text(), shown_html(hub->open_saved_file(*page->current_file())));
}

// The tree filled anew (after a job, a rescan) while a file is read: what comes back belongs to
// the tree that went, and the page keeps asking for a file.
TEST_F(WindowTest, AReadThatComesBackAfterARefreshIsDropped) {
    MainWindow& w = open_window();
    w.show_page(PageId::saved_data);
    SavedDataPage* page = w.saved_data_page();
    gated.close_gate_to_reads();
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data"));
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    w.refresh_saved_data_page();

    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return !page->reading(); }));
    EXPECT_EQ(page->values()->topLevelItemCount(), 0);
    EXPECT_EQ(page->result()->text(), "Choose a saved file on the left.");
    EXPECT_EQ(page->widget()->cursor().shape(), Qt::ArrowCursor);
}

// The window going while a file is read waits for the read and drops what it read.
TEST_F(WindowTest, AWindowGoneWhileAFileIsReadWaitsForTheRead) {
    MainWindow& w = open_window();
    SavedDataPage* page = w.saved_data_page();
    gated.close_gate_to_reads();
    page->files_tree()->setCurrentItem(find_item(page->files_tree(), "Shared by all characters: Corvane Zovor data"));
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    destroy_window_while_held();
    // What the worker posted went with the window.
    QApplication::processEvents();
    SUCCEED();
}

// At the window's first size and at its minimum the value tree's two columns share its width: the
// Value column begins and ends inside the tree, nothing scrolls sideways, and every count and
// number reads whole. A text too long for its column ends in an ellipsis, and its tool tip gives
// it whole; a text that fits has no tool tip.
TEST_F(SavedDataTest, ValuesAreReadableAtBothSizes) {
    apply_theme_once();
    const std::string note =
        "Sell the spare Runecloth in Ironforge before the weekend, and keep two stacks of "
        "Mageweave for the bank alt; the rest goes to the guild.";
    SavedDataPage* page =
        open_on_aldra("CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n\t[\"gold\"] = 1234567,\n\t[\"note\"] = \"" + note +
                          "\",\n\t[\"zone\"] = \"Ironforge\",\n\t[\"bags\"] = { 1, 2, 3, 4, 5, 6, 7, 8 },\n}\n",
                      QSize(1180, 760));
    MainWindow& w = *window;
    ValueTree* values = page->values();
    ASSERT_EQ(values->topLevelItemCount(), 1);
    QTreeWidgetItem* table = values->topLevelItem(0);
    ASSERT_EQ(table->childCount(), 5);

    for (const QSize size : {QSize(1180, 760), QSize(960, 600)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w.resize(size);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QHeaderView* header = values->header();
        const int room = values->viewport()->width();
        EXPECT_EQ(header->sectionSize(0),
                  ValueTree::fitted_name_width(room, values->names_width(), values->values_width()));
        EXPECT_GE(header->sectionViewportPosition(1), 0);
        EXPECT_LE(header->sectionViewportPosition(1) + header->sectionSize(1), room);
        EXPECT_EQ(values->horizontalScrollBar()->maximum(), 0);

        // The table's long name may be cut in the smallest window, never the entries' names.
        const QModelIndex name = values->indexFromItem(table, 0);
        if (size.width() > 1000) {
            EXPECT_FALSE(values->text_is_cut(name));
        }
        EXPECT_EQ(values->tool_tip(name), values->text_is_cut(name) ? whole_text_tip(table->text(0)) : QString());
        const QModelIndex root = values->indexFromItem(table, 1);
        EXPECT_FALSE(values->text_is_cut(root)) << table->text(1).toStdString();
        EXPECT_EQ(values->tool_tip(root), "");
        for (int row = 0; row < table->childCount(); ++row) {
            QTreeWidgetItem* entry = table->child(row);
            EXPECT_FALSE(values->text_is_cut(values->indexFromItem(entry, 0))) << entry->text(0).toStdString();
            const QModelIndex value = values->indexFromItem(entry, 1);
            if (entry->text(0) == "note") {
                EXPECT_TRUE(values->text_is_cut(value));
                EXPECT_EQ(values->tool_tip(value), whole_text_tip("\"" + QString::fromStdString(note) + "\""));
            } else {
                EXPECT_FALSE(values->text_is_cut(value)) << entry->text(1).toStdString();
                EXPECT_EQ(values->tool_tip(value), "");
            }
        }
    }
}

// In the smallest window a character's entries, five tables deep, keep their names readable: short
// values leave the names the room, and each value still reads whole.
TEST_F(SavedDataTest, DeepNamesReadInTheSmallestWindow) {
    apply_theme_once();
    SavedDataPage* page = open_on_aldra(
        "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n\t\t[\"realms\"] = {\n\t\t\t[\"Ashbury\"] = {\n"
        "\t\t\t\t[\"Alice\"] = {\n\t\t\t\t\t[\"level\"] = 60,\n\t\t\t\t\t[\"race\"] = \"Human\",\n"
        "\t\t\t\t\t[\"money\"] = 1234567,\n\t\t\t\t},\n\t\t\t},\n\t\t},\n\t},\n}\n",
        QSize(960, 600));
    ValueTree* values = page->values();
    values->expandAll();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QTreeWidgetItem* alice = values->topLevelItem(0)->child(0)->child(0)->child(0)->child(0);
    ASSERT_NE(alice, nullptr);
    ASSERT_EQ(alice->childCount(), 3);
    for (int row = 0; row < alice->childCount(); ++row) {
        QTreeWidgetItem* entry = alice->child(row);
        EXPECT_FALSE(values->text_is_cut(values->indexFromItem(entry, 0))) << entry->text(0).toStdString();
        EXPECT_FALSE(values->text_is_cut(values->indexFromItem(entry, 1))) << entry->text(1).toStdString();
    }
    EXPECT_EQ(values->horizontalScrollBar()->maximum(), 0);
}

// The Name column takes what the names shown need, while the Value column keeps half the tree, a
// readable width or what its values need, whichever is least, and never less than the least; it
// follows what is expanded. Once the user has
// sized it by hand, it keeps that width whatever the tree's.
TEST_F(SavedDataTest, TheNameColumnFitsTheNamesUntilTheUserSizesIt) {
    struct Case {
        int room;
        int names;
        int values;
        int width;
    };
    for (const Case& c :
         {Case{300, 100, 400, 100}, Case{300, 400, 400, 150}, Case{190, 400, 400, 95}, Case{60, 10, 400, 48},
          Case{1000, 200, 400, 200}, Case{1000, 900, 400, 840},
          // Short values leave the rest to the names, down to the least.
          Case{190, 400, 80, 110}, Case{300, 400, 100, 200}, Case{190, 400, 10, 142}, Case{190, 100, 80, 100}}) {
        EXPECT_EQ(ValueTree::fitted_name_width(c.room, c.names, c.values), c.width)
            << c.room << " " << c.names << " " << c.values;
    }

    SavedDataPage* page = open_on_aldra(
        "CorvaneSuiteCharDB = {\n\t[\"skills\"] = {\n\t\t[\"First Aid, Cooking and Fishing, each to 300\"] = "
        "300,\n\t},\n}\n",
        QSize(1600, 900));
    MainWindow& w = *window;
    ValueTree* values = page->values();
    const int room = values->viewport()->width();
    const int shown = values->columnWidth(0);
    EXPECT_EQ(shown, ValueTree::fitted_name_width(room, values->names_width(), values->values_width()));
    values->expandAll();
    QApplication::processEvents();
    EXPECT_GT(values->columnWidth(0), shown) << "a name one level deeper is shown now";
    EXPECT_EQ(values->columnWidth(0),
              ValueTree::fitted_name_width(room, values->names_width(), values->values_width()));

    values->header()->resizeSection(0, 90);
    values->collapseAll();
    w.resize(1400, 800);
    QApplication::processEvents();
    EXPECT_EQ(values->columnWidth(0), 90);
}

// A file whose names need more than the Name column may take, read at the window's first size and
// shown again at its minimum: both columns end inside the tree at each size, the values keep what
// they need up to half the tree, with no sideways scrolling, however the tree's scroll bars came
// and went.
TEST_F(SavedDataTest, NarrowingTheWindowKeepsBothColumnsInsideTheTree) {
    apply_theme_once();
    std::string text = "CorvaneSuiteCharDB = {\n\t[\"alts\"] = { [\"realms\"] = { [\"Ashbury\"] = { [\"Alice\"] = {\n";
    for (int i = 0; i < 60; ++i)
        text += "\t\t[\"a rather long name " + std::to_string(i) + "\"] = \"Alliance\",\n";
    text += "} } } },\n}\n";
    SavedDataPage* page = open_on_aldra(text, QSize(1180, 760));
    MainWindow& w = *window;
    ValueTree* values = page->values();
    values->expandAll();
    for (const QSize size : {QSize(1180, 760), QSize(960, 600), QSize(1180, 760)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w.resize(size);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QHeaderView* header = values->header();
        EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), values->viewport()->width());
        EXPECT_GE(header->sectionSize(1), std::min(values->viewport()->width() / 2, values->values_width()));
        EXPECT_EQ(values->horizontalScrollBar()->maximum(), 0);
    }
}

}  // namespace
}  // namespace hubui
