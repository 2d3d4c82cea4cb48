// "Install or update" on the fixture home: the zip chosen, its targets, and the check that keeps
// Install off while the game runs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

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
    // The layout shows the new boxes from the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(page->rows().size(), 2u);
    const QCheckBox* box = page->rows()[0].box;
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), width_without_zip) << "the path is not long enough";
    EXPECT_LE(page->widget()->minimumSizeHint().width(), width_without_zip);
    // The clipped end can be read in the tool tip, where the path is text, not markup.
    EXPECT_EQ(box->toolTip(), "<span>" + box->text().toHtmlEscaped() + "</span>");
}

TEST_F(WindowTest, AZipThatIsNotReadyShowsItsTextAndNoTarget) {
    MainWindow& w = open_window();
    w.show_page(PageId::install);
    script.file = QString::fromStdString(temp.write("home/Downloads/broken.zip", "not a zip at all"));
    w.pick_zip();
    InstallPage* page = w.install_page();
    EXPECT_FALSE(hub->zip()->ready);
    EXPECT_EQ(page->zip_label()->text(), result_html(hub->zip()->text));
    EXPECT_NE(page->zip_label()->text(), "No zip chosen yet.");
    EXPECT_TRUE(page->rows().empty());
    EXPECT_FALSE(page->install_button()->isEnabled());
}

TEST_F(WindowTest, ACancelledZipChooserChangesNothing) {
    MainWindow& w = open_window();
    script.file = QString::fromStdString(write_release_zip());
    w.pick_zip();
    const auto zip = hub->zip();
    script.file.clear();
    w.pick_zip();
    EXPECT_EQ(hub->zip(), zip);
    EXPECT_EQ(w.install_page()->rows().size(), 2u);
}

TEST_F(WindowTest, InstallStaysOffWhileTheGameRunsInATickedFolder) {
    const std::string second = second_game();
    MainWindow& w = open_window();
    script.file = QString::fromStdString(write_release_zip());
    w.pick_zip();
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
