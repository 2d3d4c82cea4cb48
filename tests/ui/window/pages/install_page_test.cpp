// "Install or update" on the fixture home: the zip chosen (unpacked and checked on the window's
// first runner), its targets, and the check that keeps Install off while the game runs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/install_page.h"

namespace hubui {
namespace {

using test::WindowTest;

QStringList box_texts(const InstallPage* page) {
    QStringList texts;
    for (const InstallRow& row : page->rows())
        texts << row.box->text() + (row.box->isChecked() ? " [x]" : " [ ]");
    return texts;
}

TEST_F(WindowTest, InstallPageBeforeAnyZip) {
    MainWindow& w = open_window();
    InstallPage* page = w.install_page();
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageTitle")->text(), "Install or update");
    EXPECT_EQ(page->widget()->findChild<QLabel*>("pageLead")->text(),
              "Choose the Corvane Zovor zip you downloaded. Nothing is installed until you press Install and say yes.");
    EXPECT_EQ(page->zip_label()->objectName(), "result");
    EXPECT_EQ(page->zip_label()->textFormat(), Qt::RichText);
    EXPECT_EQ(page->zip_label()->text(), "No zip chosen yet.");
    EXPECT_EQ(page->attention()->objectName(), "attention");
    EXPECT_EQ(page->attention()->text(), "");
    EXPECT_EQ(page->install_button()->text(), "Install");
    EXPECT_FALSE(page->install_button()->isEnabled());
    EXPECT_EQ(page->result()->objectName(), "result");
    EXPECT_TRUE(page->result()->isHidden());
    EXPECT_TRUE(page->steps()->isReadOnly());
    EXPECT_EQ(page->steps()->placeholderText(), "The steps of an install appear here.");
    EXPECT_TRUE(page->rows().empty());
    w.show_page(PageId::install);
    EXPECT_FALSE(page->install_button()->isEnabled());
}

TEST_F(WindowTest, AChosenZipListsItsTargetsTicked) {
    MainWindow& w = open_window();
    InstallPage* page = w.install_page();
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_EQ(script.choosers.size(), 1u);
    EXPECT_EQ(script.choosers[0], "Choose the Corvane Zovor zip | Zip files (*.zip)");

    EXPECT_EQ(page->zip_label()->text(), result_html(hub->zip()->text));
    EXPECT_TRUE(page->zip_label()->text().contains("Developer build: ")) << page->zip_label()->text().toStdString();
    const QString folder = QString::fromStdString(game());
    EXPECT_EQ(box_texts(page), QStringList({"Classic Era  -  Update 1.0.0 to 2.0.0.   (" + folder + ") [x]",
                                            "WoW Forever  -  Update 1.0.0 to 2.0.0.   (" + folder + ") [x]"}));
    EXPECT_EQ(page->rows()[0].flavor, lw::Flavor::classic_era);
    EXPECT_EQ(page->rows()[1].flavor, lw::Flavor::forever);
    EXPECT_EQ(page->rows()[1].game_folder, game());
    // Off the install page the button stays off; on it, it wakes up.
    EXPECT_FALSE(page->install_button()->isEnabled());
    w.show_page(PageId::install);
    EXPECT_TRUE(page->install_button()->isEnabled());
    EXPECT_EQ(page->ticked_game_folders(), std::vector<std::string>{game()});
    EXPECT_EQ(page->ticked_flavors(game()), (std::vector<lw::Flavor>{lw::Flavor::classic_era, lw::Flavor::forever}));
}

TEST_F(WindowTest, TargetsOfALongGameFolderPathDoNotWidenThePage) {
    MainWindow& w = open_window();
    w.resize(w.minimumSize());
    w.show();
    w.show_page(PageId::install);
    InstallPage* page = w.install_page();
    const int width_without_zip = page->widget()->minimumSizeHint().width();
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    // The layout shows the new boxes from the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(page->rows().size(), 2u);
    const QCheckBox* box = page->rows()[0].box;
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), width_without_zip) << "the path is not long enough";
    EXPECT_LE(page->widget()->minimumSizeHint().width(), width_without_zip);
    // The clipped end can be read in the tool tip, where the path is text, not markup.
    EXPECT_EQ(box->toolTip(), "<span>" + box->text().toHtmlEscaped() + "</span>");
}

// A zip the Hub refuses shows the Hub's own sentences once it has been looked at, no target, and
// Install off; nothing of it is left in the temporary folder.
TEST_F(WindowTest, RefusedZipsSayWhyAndShowNoTarget) {
    MainWindow& w = open_window();
    w.show_page(PageId::install);
    InstallPage* page = w.install_page();
    const std::string nothing_changed = "Nothing was changed in your game.";
    struct Case {
        const char* name;
        std::function<std::string()> write;
        lw::TextBlock shown;
    };
    const std::vector<Case> cases = {
        {"not a zip",
         [&] { return temp.write("home/Downloads/broken.zip", "not a zip at all"); },
         {"This file is not a zip file, or it is damaged.", {nothing_changed}}},
        // One add-on's file changed after the zip was made: its bytes no longer match its checksum.
        {"tampered",
         [&] {
             return write_release_zip("2.0.0", [](lw::test::ZipLayout& layout) {
                 for (lw::test::ZipItem& item : layout.items) {
                     if (item.name != "CorvaneSuite/Main.lua") continue;
                     item.method = 0;
                     item.raw = item.data;
                     (*item.raw)[0] = '#';
                 }
             });
         },
         {"The zip file is damaged. Download it again.", {nothing_changed}}},
        {"incomplete",
         [&] {
             return write_release_zip("2.0.0", [](lw::test::ZipLayout& layout) {
                 std::erase_if(layout.items, [](const lw::test::ZipItem& item) {
                     return item.name.starts_with("CorvaneSuite_Plans/");
                 });
             });
         },
         {"This zip is not a complete Corvane Zovor.", {"CorvaneSuite_Plans is missing from it.", nothing_changed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.file = QString::fromStdString(c.write());
        w.pick_zip();
        ASSERT_TRUE(wait_for_jobs());
        EXPECT_FALSE(hub->zip()->ready);
        EXPECT_EQ(hub->zip()->text, c.shown);
        EXPECT_EQ(page->zip_label()->text(), result_html(c.shown));
        EXPECT_TRUE(page->rows().empty());
        EXPECT_FALSE(page->install_button()->isEnabled());
        EXPECT_TRUE(w.statusBar()->isHidden());
        EXPECT_TRUE(w.navigation()->isEnabled());
        EXPECT_EQ(lw::test::names_in(temp.at("tmp")), std::vector<std::string>{});
    }
}

TEST_F(WindowTest, ACancelledZipChooserChangesNothing) {
    MainWindow& w = open_window();
    script.file = QString::fromStdString(write_release_zip());
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    const auto zip = hub->zip();
    script.file.clear();
    w.pick_zip();
    EXPECT_TRUE(w.jobs_idle()) << "nothing to open";
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_EQ(hub->zip(), zip);
    EXPECT_EQ(w.install_page()->rows().size(), 2u);
}

// The zip is unpacked and checked on the first runner with the window's busy state on: the pages
// are locked and the status bar says what happens, while the page goes on showing what it showed.
// The completion shows the zip as a zip opened on the spot did.
TEST_F(WindowTest, AZipIsOpenedOnTheFirstRunnerWithTheBusyStateOn) {
    MainWindow& w = open_window();
    w.show_page(PageId::install);
    InstallPage* page = w.install_page();
    page->show_result("<b>Installed.</b>");
    page->show_steps("a step\n");
    gated.close_gate();
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));

    EXPECT_FALSE(w.jobs_idle());
    EXPECT_FALSE(w.statusBar()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "Unpacking and checking the zip. Nothing is installed yet.");
    EXPECT_FALSE(w.navigation()->isEnabled());
    EXPECT_FALSE(w.page_stack()->isEnabled());
    EXPECT_EQ(page->zip_label()->text(), "No zip chosen yet.");
    EXPECT_FALSE(hub->zip()->ready) << "the Hub's own thread sees the zip state of before";
    EXPECT_TRUE(page->rows().empty());
    EXPECT_FALSE(page->install_button()->isEnabled());
    EXPECT_FALSE(page->result()->isHidden());

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_EQ(w.status_label()->text(), "");
    EXPECT_TRUE(w.navigation()->isEnabled());
    EXPECT_TRUE(w.page_stack()->isEnabled());
    ASSERT_TRUE(hub->zip()->ready);
    EXPECT_EQ(page->zip_label()->text(), result_html(hub->zip()->text));
    EXPECT_EQ(page->rows().size(), 2u);
    EXPECT_TRUE(page->install_button()->isEnabled());
    // As for every new zip: the last install's result goes, and the steps box waits for new steps.
    EXPECT_TRUE(page->result()->isHidden());
    EXPECT_EQ(page->steps()->toPlainText(), "");
    EXPECT_EQ(page->steps()->placeholderText(), "The steps of an install appear here.");
}

// While a zip is unpacked no second one can be chosen, and the window does not close; the zip
// shown is the one chosen first. A second zip chosen afterwards takes the first one's unpack
// folder with it.
TEST_F(WindowTest, WhileAZipIsOpenedNoOtherIsChosenAndTheWindowStaysOpen) {
    MainWindow& w = open_window();
    w.show_page(PageId::install);
    gated.close_gate();
    const std::string first = write_release_zip("2.0.0");
    script.file = QString::fromStdString(first);
    w.pick_zip();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));

    script.file = QString::fromStdString(write_release_zip("3.0.0"));
    w.pick_zip();
    EXPECT_EQ(script.choosers.size(), 1u) << "no chooser while the zip is opened";
    QCloseEvent close;
    QCoreApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(w.status_label()->text(), "Still working. Please wait; you can close the window when this is done.");

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(hub->zip()->zip_path, first);
    EXPECT_EQ(hub->zip()->version, "2.0.0");
    const std::vector<std::string> unpacked = lw::test::names_in(temp.at("tmp"));
    ASSERT_EQ(unpacked.size(), 1u);

    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(hub->zip()->version, "3.0.0");
    const std::vector<std::string> now = lw::test::names_in(temp.at("tmp"));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], unpacked[0]);
}

// The window going while its zip is unpacked (as the program ends) waits for the worker, and the
// Hub still removes the unpack folder the worker made.
TEST_F(WindowTest, AWindowGoneWhileAZipIsOpenedLeavesNoUnpackFolder) {
    MainWindow& w = open_window();
    gated.close_gate();
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    destroy_window_while_held();
    EXPECT_EQ(lw::test::names_in(temp.at("tmp")).size(), 1u);
    hub.reset();
    EXPECT_EQ(lw::test::names_in(temp.at("tmp")), std::vector<std::string>{});
}

TEST_F(WindowTest, InstallStaysOffWhileTheGameRunsInATickedFolder) {
    const std::string second = second_game();
    MainWindow& w = open_window();
    script.file = QString::fromStdString(write_release_zip());
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    w.show_page(PageId::install);
    InstallPage* page = w.install_page();
    ASSERT_EQ(page->rows().size(), 3u);
    EXPECT_EQ(page->rows()[2].game_folder, second);
    EXPECT_TRUE(page->install_button()->isEnabled());

    const QString open = "World of Warcraft is open. Close it and the Install button wakes up.";
    wow.running_in = {second};
    w.check_game_running();
    EXPECT_FALSE(page->install_button()->isEnabled());
    EXPECT_EQ(page->attention()->text(), open);
    // Unticking that folder wakes Install at once: the toggle runs the check.
    page->rows()[2].box->setChecked(false);
    EXPECT_TRUE(page->install_button()->isEnabled());
    EXPECT_EQ(page->attention()->text(), "");
    // Nothing ticked: nothing to install.
    page->rows()[0].box->setChecked(false);
    page->rows()[1].box->setChecked(false);
    EXPECT_FALSE(page->install_button()->isEnabled());
    page->rows()[1].box->setChecked(true);
    EXPECT_TRUE(page->install_button()->isEnabled());

    // Ticked again while the game runs in the other folder: off again.
    wow.running_in = {game()};
    page->rows()[2].box->setChecked(true);
    EXPECT_FALSE(page->install_button()->isEnabled());
    EXPECT_EQ(page->attention()->text(), open);
    // Leaving the page turns the button off and clears the sentence.
    w.show_page(PageId::backups);
    EXPECT_FALSE(page->install_button()->isEnabled());
    EXPECT_EQ(page->attention()->text(), "");
}

TEST(InstallTargetText, SpacingOfTheCheckBoxText) {
    hub::InstallTarget target;
    target.game_folder = "/games/World of Warcraft";
    target.flavor_name = "WoW Forever";
    target.action_label = "Install 2.0.0.";
    EXPECT_EQ(install_target_text(target), "WoW Forever  -  Install 2.0.0.   (/games/World of Warcraft)");
}

}  // namespace
}  // namespace hubui
