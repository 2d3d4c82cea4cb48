// The Talent planner reads the saved characters on a worker of its own: the page is there before
// they are, the list it shows stays until the next read is in, a show with nothing changed on disk
// reads no account file, a changed file is read again, and a change of game needs no read.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "hub/hub.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"
#include "ui/pages/talents/talent_page.h"

namespace hubui {
namespace {

using lw::test::FsOp;

// Relative to the temp folder. The test that changes a saved file writes here, so this has to be
// the file the fixture account already uses.
const std::string classic_account = "World of Warcraft/_classic_era_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua";

class TalentPageReadsTest : public ::testing::Test {
protected:
    // `temp` is declared before `account` because the fixture account is written into it. The hub
    // keeps working with `fs`, `wow` and `clock` by address, so these are declared before `hub`
    // and outlive it.
    TalentPageReadsTest() : account(hub::test::write_fixture_account(temp)) {
        hub::HubSetup setup = hub::test::setup_in(temp, &fs, &wow, &clock);
        setup.direct_root.clear();
        setup.game_folder = account.game_folder;
        hub = std::make_unique<hub::Hub>(setup);
        hub->scan_games();
    }
    ~TalentPageReadsTest() override { hold = false; }

    std::unique_ptr<TalentPage> make_page() {
        auto page = std::make_unique<TalentPage>(*hub, &clock);
        page->resize(1180, 700);
        page->show();
        return page;
    }
    // The account files are read whole through read_prefix, with the reader's size cap.
    int file_reads() const { return fs.calls(FsOp::read_prefix); }
    // The worker's next file read waits until `hold` is cleared.
    void hold_next_read() {
        // Set before the hook is armed; otherwise a worker that reaches the read in between would
        // find `hold` false and run straight through.
        hold = true;
        // The count runs from the start of the fixture, so the next read is the current count plus
        // one: after two reads the hook sits before the third. Call this while no read is running,
        // or the number may already be passed.
        fs.before_nth(FsOp::read_prefix, file_reads() + 1, [this] {
            // Tells the test thread that the worker is now inside the read, so what is checked
            // next is checked while the read is open.
            held = true;
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // The wait runs the event loop, which lets the worker's result reach the page. It gives false
    // when the page is still reading after a minute. The extra round of events delivers what was
    // queued as the read ended.
    static bool read_done(const TalentPage& page) {
        const bool ended = QTest::qWaitFor([&page] { return !page.reading(); }, 60000);
        QApplication::processEvents();
        return ended;
    }
    // A missing picker gives an empty list, so the comparison in the test fails instead of the
    // helper crashing.
    static QStringList characters_of(const TalentPage& page) {
        const auto* picker = page.findChild<QComboBox*>(QStringLiteral("talentCharacter"));
        QStringList texts;
        for (int i = 0; picker != nullptr && i < picker->count(); ++i)
            texts.append(picker->itemText(i));
        return texts;
    }

    lw::test::TempFolder temp;
    hub::test::FixtureAccount account;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{"2026-03-04_05-06-07"}};
    std::unique_ptr<hub::Hub> hub;
    // Both flags are atomic because the test thread and the worker share them: the test writes
    // `hold` and the worker writes `held`.
    std::atomic<bool> hold{false};
    std::atomic<bool> held{false};
    const QStringList classic_list{"No character", QString::fromUtf8("Aldra (Mistvale) \u00b7 level 25 Paladin"),
                                   QString::fromUtf8("Brom (Stone's Reach) \u00b7 level 60")};
};

TEST_F(TalentPageReadsTest, ThePageIsThereBeforeItsCharactersAreRead) {
    // Armed before the page exists, because making and showing the page already starts the first
    // read.
    hold_next_read();
    auto page = make_page();
    ASSERT_TRUE(QTest::qWaitFor([this] { return held.load(); }, 60000));
    // Built and planning while the worker still reads.
    EXPECT_TRUE(page->reading());
    ASSERT_NE(page->build(), nullptr);
    EXPECT_EQ(characters_of(*page), QStringList{"No saved character"});
    page->talent_clicked(762, false);
    EXPECT_EQ(page->build()->spent.size(), 1u);

    // Only now can the worker go on. The point spent above has to survive the moment the list
    // replaces its placeholder row.
    hold = false;
    ASSERT_TRUE(read_done(*page));
    EXPECT_EQ(characters_of(*page), classic_list);
    EXPECT_EQ(page->build()->spent.size(), 1u) << "the plan stays as the list comes in";
}

TEST_F(TalentPageReadsTest, TheListStaysUntilTheChangedFileIsReadAgain) {
    auto page = make_page();
    ASSERT_TRUE(read_done(*page));
    ASSERT_EQ(characters_of(*page), classic_list);
    // Row 2 is Brom. A row below the place where the new character will appear is needed to show
    // that the choice follows the character and not the row number.
    page->character_changed(2);
    ASSERT_EQ(page->chosen_character(), 2);

    std::string text(hub::test::classic_account_text);
    const std::string marker = "\t\t\t[\"Mistvale\"] = {\n";
    // Cyra goes in right behind the opening line of the realm's table, ahead of its other entries,
    // yet she is expected after Aldra: the list does not follow the order of the file.
    text.insert(text.find(marker) + marker.size(),
                "\t\t\t\t[\"Cyra\"] = { [\"class\"] = \"Mage\", [\"classFile\"] = \"MAGE\", [\"level\"] = 31 },\n");
    temp.write(classic_account, text);
    const int reads = file_reads();
    hold_next_read();
    page->reload();
    ASSERT_TRUE(QTest::qWaitFor([this] { return held.load(); }, 60000));
    EXPECT_TRUE(page->reading());
    EXPECT_EQ(characters_of(*page), classic_list);
    EXPECT_EQ(page->chosen_character(), 2);

    hold = false;
    ASSERT_TRUE(read_done(*page));
    EXPECT_GT(file_reads(), reads);
    EXPECT_EQ(characters_of(*page),
              (QStringList{"No character", QString::fromUtf8("Aldra (Mistvale) \u00b7 level 25 Paladin"),
                           QString::fromUtf8("Cyra (Mistvale) \u00b7 level 31 Mage"),
                           QString::fromUtf8("Brom (Stone's Reach) \u00b7 level 60")}));
    // Brom is still the one chosen, now one row lower.
    EXPECT_EQ(page->chosen_character(), 3);
    // Row 0 of the picker is "No character", so picker row 3 is index 2 in `characters()`.
    EXPECT_EQ(page->characters()[2].name, "Brom");
}

TEST_F(TalentPageReadsTest, AShowWithNothingChangedReadsNoAccountFile) {
    auto page = make_page();
    ASSERT_TRUE(read_done(*page));
    const int reads = file_reads();
    const int stats = fs.calls(FsOp::stat);
    page->reload();
    ASSERT_TRUE(read_done(*page));
    EXPECT_EQ(file_reads(), reads);
    EXPECT_GT(fs.calls(FsOp::stat), stats) << "the files' sizes and times were looked at";
    EXPECT_EQ(characters_of(*page), classic_list);
}

TEST_F(TalentPageReadsTest, AChangeOfGameShowsThatGamesCharactersAtOnce) {
    auto page = make_page();
    ASSERT_TRUE(read_done(*page));
    const int reads = file_reads();
    // A read of an account file would stop at this hook, so the list checked next cannot come from
    // one. The test does not wait for `held`, since with unchanged files the hook is not reached,
    // as the equal read counts show at the end.
    hold_next_read();
    page->game_changed(1);
    // The read that checks the files waits; the list is the WoW Forever share of the last read.
    EXPECT_TRUE(characters_of(*page).filter("Alice").size() == 1) << characters_of(*page).join('|').toStdString();
    EXPECT_TRUE(characters_of(*page).filter("Brom").isEmpty());
    hold = false;
    ASSERT_TRUE(read_done(*page));
    EXPECT_EQ(file_reads(), reads) << "nothing changed on disk";
    page->game_changed(0);
    ASSERT_TRUE(read_done(*page));
    EXPECT_EQ(characters_of(*page), classic_list);
}

TEST_F(TalentPageReadsTest, APageThatGoesWhileItReadsWaitsForTheRead) {
    hold_next_read();
    auto page = make_page();
    ASSERT_TRUE(QTest::qWaitFor([this] { return held.load(); }, 60000));
    // The release needs a thread of its own, because `page.reset()` blocks the test thread until
    // the worker is done. The short delay gives the reset time to begin while the read is still
    // held.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        hold = false;
    });
    page.reset();
    release.join();
    // Runs events still queued after the page is gone. The test has no expectation on purpose: it
    // passes when the reset returns and nothing touches the destroyed page.
    QApplication::processEvents();
}

}  // namespace
}  // namespace hubui
