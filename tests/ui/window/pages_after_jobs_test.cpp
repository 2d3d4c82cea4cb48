// After a job, every text of its page says how things are after the job, not how they were when
// the page was last filled: the install page after an install (the zip's sentence, the target
// rows and their actions, the outcome, the steps box) and Getting started after the note.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/getting_started_page.h"
#include "ui/window/pages/install_page.h"

namespace hubui {
namespace {

using test::WindowTest;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;

class PagesAfterJobs : public WindowTest {
protected:
    QString row_text(const char* flavour, const char* action) const {
        return QString::fromLatin1(flavour) + "  -  " + action + "   (" + QString::fromStdString(game()) + ")";
    }
    // The zip label as the page shows it for this plan line.
    QString zip_html(const std::string& plan_line) const {
        return result_html({"This zip holds Corvane Zovor 2.0.0.", {plan_line, hub->zip()->release_line}});
    }
    std::vector<QString> rows_shown(InstallPage* page) const {
        std::vector<QString> rows;
        for (const InstallRow& row : page->rows()) {
            rows.push_back(row.box->text());
            EXPECT_TRUE(row.box->isChecked());
            EXPECT_FALSE(row.box->isHidden());
        }
        return rows;
    }
};

TEST_F(PagesAfterJobs, TheInstallPageSaysWhatIsInstalledAfterTheInstall) {
    MainWindow& w = window_with_zip();
    InstallPage* page = w.install_page();
    ASSERT_FALSE(hub->zip()->release_line.empty());
    // Before: nothing of 2.0.0 anywhere.
    EXPECT_EQ(page->zip_label()->text(),
              zip_html("Nothing has been installed yet. Choose where it should go, then press Install."));
    EXPECT_EQ(rows_shown(page), (std::vector<QString>{row_text("Classic Era", "Update 1.0.0 to 2.0.0."),
                                                      row_text("WoW Forever", "Update 1.0.0 to 2.0.0.")}));
    EXPECT_EQ(page->steps()->placeholderText(), "The steps of an install appear here.");

    script.answers = {true};
    w.install_clicked();
    ASSERT_TRUE(wait_for_jobs());

    EXPECT_EQ(page->zip_label()->text(),
              zip_html("Corvane Zovor 2.0.0 is installed in every game version Corvane Hub found. Press Install "
                       "only to put it in again."));
    EXPECT_EQ(rows_shown(page),
              (std::vector<QString>{row_text("Classic Era", "Install 2.0.0 again (it is already installed)."),
                                    row_text("WoW Forever", "Install 2.0.0 again (it is already installed).")}));
    EXPECT_EQ(page->attention()->text(), "");
    EXPECT_TRUE(page->install_button()->isEnabled());
    EXPECT_FALSE(page->result()->isHidden());
    EXPECT_TRUE(page->result()->text().startsWith(
        "<b>Corvane Zovor 2.0.0 is installed.</b><br>A backup of what was there before is in "))
        << page->result()->text().toStdString();
    // The installer had no lines for a clean install: the box says so, and promises nothing.
    EXPECT_EQ(page->steps()->toPlainText(), "");
    EXPECT_EQ(page->steps()->placeholderText(), "The installer had nothing more to report.");

    // A new zip starts a new story: the box waits for steps again.
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(page->steps()->placeholderText(), "The steps of an install appear here.");
}

TEST_F(PagesAfterJobs, AnInstallIntoOneOfTwoGameVersionsSaysWhichHoldsItNow) {
    MainWindow& w = window_with_zip();
    InstallPage* page = w.install_page();
    ASSERT_EQ(page->rows().size(), 2u);
    page->rows()[1].box->setChecked(false);
    script.answers = {true};
    w.install_clicked();
    ASSERT_TRUE(wait_for_jobs());

    EXPECT_EQ(page->zip_label()->text(), zip_html("Corvane Zovor 2.0.0 is installed in 1 of 2 game versions. Choose "
                                                  "where else it should go, then press Install."));
    EXPECT_EQ(rows_shown(page),
              (std::vector<QString>{row_text("Classic Era", "Install 2.0.0 again (it is already installed)."),
                                    row_text("WoW Forever", "Update 1.0.0 to 2.0.0.")}));
    EXPECT_NE(lw::test::TempFolder::read(flavour(kClassic) + "/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc")
                  .find("## Version: 2.0.0"),
              std::string::npos);
    EXPECT_NE(lw::test::TempFolder::read(flavour(kForever) + "/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc")
                  .find("## Version: 1.0.0"),
              std::string::npos);
}

// Once the note is in the game, the answers no longer say that nothing in the game was changed.
TEST_F(PagesAfterJobs, GettingStartedSaysWhatTheNoteChanged) {
    temp.write(std::string("home/") + test::game_below_home +
                   "/_forever_/WTF/Account/ACC1/SavedVariables/"
                   "CorvaneSuite.lua",
               "CorvaneSuiteDB = {\n\t[\"level\"] = 1,\n}\n");
    MainWindow& w = open_window();
    w.show_page(PageId::getting_started);
    GettingStartedPage* page = w.getting_started_page();
    page->ruleset_choice()->setCurrentIndex(1);
    Q_EMIT page->ruleset_choice()->activated(1);
    ASSERT_TRUE(page->note_button()->isEnabled());

    script.answers = {true};
    page->note_button()->click();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(page->result_label()->text().startsWith("<b>")) << page->result_label()->text().toStdString();
    EXPECT_NE(lw::test::TempFolder::read(saved(kForever, "ACC1/SavedVariables/CorvaneSuite.lua")).find("hubFirstRun"),
              std::string::npos);
    EXPECT_EQ(page->answers_label()->text().indexOf("Nothing in the game was changed"), -1)
        << page->answers_label()->text().toStdString();
    EXPECT_NE(page->answers_label()->text().indexOf("Keeping them changes nothing in the game."), -1)
        << page->answers_label()->text().toStdString();
}

}  // namespace
}  // namespace hubui
