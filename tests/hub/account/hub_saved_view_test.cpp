/*
 * Runs a whole Hub over a temporary folder and checks what opening a saved file hands to the
 * window. The fixture owns the folder and the fakes the Hub works with. A record comes out of
 * scan_games, or is built by hand, and goes into open_saved_file. The tests then compare code,
 * status text and path, and count calls on the file system to show what was read or changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/hub.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using lw::test::FsOp;

const std::string account_file = "games/World of Warcraft/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua";

class HubSavedViewTest : public ::testing::Test {
protected:
    hub::HubSetup setup() { return hub::test::setup_in(temp, &fs, &wow, &clock); }
    int changes() const { return hub::test::changing_calls(fs); }
    // The file of the last scan, as the window's list hands it over.
    lw::SavedVarsFile scanned_file(const hub::Hub& hub) const {
        // Needs a finished scan_games. When the scan found nothing, the EXPECT marks the test as
        // failed and the empty record returned below keeps it from indexing a missing account or
        // file.
        const auto record = hub.game_for_flavor(temp.at("games/World of Warcraft"), lw::Flavor::forever);
        EXPECT_NE(record, nullptr);
        if (record == nullptr || record->accounts.empty() || record->accounts[0].files.empty()) return {};
        return record->accounts[0].files[0];
    }

    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
};

TEST_F(HubSavedViewTest, OpensAScannedFileReadOnly) {
    std::string text = "CorvaneSuiteDB = {\n";
    // One entry over the 500 shown for a table, so the view holds 500 entries and a closing "..."
    // child: 501 children, with "1 more" in the last.
    for (int i = 1; i <= 501; ++i)
        text += "\t" + std::to_string(i) + ",\n";
    text += "}\n";
    const std::string path = temp.write(account_file, text);
    hub::Hub hub(setup());
    hub.scan_games();
    // Both counts are taken after the scan, so the comparisons at the end measure open_saved_file
    // alone.
    const int changes_before = changes();
    const int reads_before = fs.calls(FsOp::read_prefix);

    const hub::SavedFileView view = hub.open_saved_file(scanned_file(hub));
    EXPECT_TRUE(view.opened);
    EXPECT_EQ(view.code, 0);
    EXPECT_EQ(view.path, path);
    EXPECT_EQ(view.size, text.size());
    EXPECT_TRUE(view.cut);
    EXPECT_EQ(view.status, (lw::TextBlock{"This is what the game last saved. Corvane Hub only reads it here.",
                                          {"Very long lists and texts are cut short on screen. The file itself is "
                                           "whole and was not changed."}}));
    ASSERT_EQ(view.tables.size(), 1u);
    EXPECT_EQ(view.tables[0].name, "CorvaneSuiteDB");
    EXPECT_EQ(view.tables[0].root.label, "CorvaneSuiteDB");
    EXPECT_EQ(view.tables[0].root.value_text, "501 entries");
    ASSERT_EQ(view.tables[0].root.children.size(), 501u);
    EXPECT_EQ(view.tables[0].root.children.back(),
              (hub::SavedValueNode{"...", "1 more not shown here (the file itself is whole)", {}}));

    // Read through the Hub's own file system, and nothing was changed.
    EXPECT_GT(fs.calls(FsOp::read_prefix), reads_before);
    EXPECT_EQ(changes(), changes_before);
    EXPECT_EQ(lw::test::TempFolder::read(path), text);
}

TEST_F(HubSavedViewTest, FailuresOfTheReadAreTold) {
    temp.write(account_file, "CorvaneSuiteDB = {}\n");
    hub::Hub hub(setup());
    hub.scan_games();
    const lw::SavedVarsFile file = scanned_file(hub);

    // The file keeps changing on every attempt: the game is writing it.
    for (int n = 1; n <= 5; ++n)
        fs.before_nth(FsOp::read_prefix, n, [&, n] {
            // Attempt n finds n spaces between the braces, so the length differs every time and no
            // attempt sees a settled file. n is captured by value because the hook runs after its
            // loop has ended.
            temp.write(account_file, "CorvaneSuiteDB = {" + std::string(static_cast<std::size_t>(n), ' ') + "}\n");
        });
    hub::SavedFileView view = hub.open_saved_file(file);
    EXPECT_FALSE(view.opened);
    EXPECT_EQ(view.code, 3);
    EXPECT_EQ(view.status, (lw::TextBlock{"The game is writing this file right now. Try again in a moment.",
                                          {"The file was left exactly as it is."}}));
    EXPECT_TRUE(view.tables.empty());
    fs.clear_faults();

    // A read that fails outright gives code 2 instead of 3, and the path is still filled in
    // because the record itself was accepted.
    fs.fail_nth(FsOp::read_prefix, 1, "CorvaneSuite.lua");
    view = hub.open_saved_file(file);
    EXPECT_FALSE(view.opened);
    EXPECT_EQ(view.code, 2);
    EXPECT_EQ(view.status,
              (lw::TextBlock{"This saved file could not be opened.", {"The file was left exactly as it is."}}));
    EXPECT_EQ(view.path, file.full_path());
    fs.clear_faults();

    // The record from the scan is now out of date. Opening it notices that and reports code 1,
    // without the line about the file being left as it is.
    std::filesystem::remove(file.full_path());
    view = hub.open_saved_file(file);
    EXPECT_EQ(view.code, 1);
    EXPECT_EQ(view.status, (lw::TextBlock{"This saved file is not there any more.", {}}));
}

TEST_F(HubSavedViewTest, ARecordThatIsNotTheSuitesIsRefusedUnread) {
    hub::Hub hub(setup());
    lw::SavedVarsFile file;
    file.folder = temp.at("games/World of Warcraft/_forever_");
    file.flavor = lw::Flavor::forever;
    file.account = "ACC1";
    file.scope = 1;
    // The slash would turn one realm name into two folders of the path, so the record is refused
    // and view.path stays empty.
    file.realm = "a/b";
    file.character = "Aldra";
    // Stats are counted too, since a refused record must not even be looked up on disk.
    const int reads_before = fs.calls(FsOp::read_prefix) + fs.calls(FsOp::stat);
    const hub::SavedFileView view = hub.open_saved_file(file);
    EXPECT_FALSE(view.opened);
    // Code 2 is shared with a failed read; the status text and the empty path tell the two apart.
    EXPECT_EQ(view.code, 2);
    EXPECT_EQ(view.status,
              (lw::TextBlock{"This is not one of Corvane Zovor's saved files, so Corvane Hub will not open it.", {}}));
    EXPECT_EQ(view.path, "");
    EXPECT_EQ(fs.calls(FsOp::read_prefix) + fs.calls(FsOp::stat), reads_before);
}

}  // namespace
