/*
 * Runs export_ledger_csv against real temporary folders and checks both the outcome it reports and
 * what is left on disk. An export either replaces the chosen file wholly or leaves everything as
 * it was, with no extra file beside it. Paths that lead into a game folder or the data folder are
 * refused before anything is written, including when links lead there. File system doubles make
 * single steps fail or count the calls, so the tests can also tell that a refused export never
 * attempted a write.
 */
#include "auction/portfolio/ledger_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "auction/portfolio/ledger_csv.h"
#include "tests/auction/ledger/ledger_world.h"
#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/support/ci.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/link_tree.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::FaultyFileSystem;
using lw::test::FsOp;
using lw::test::ReadOnlyFolder;
using lw::test::TempFolder;

constexpr double now = 1'700'000'000;
// Stands for content that must survive. The failure tests read it back to prove that the chosen
// file was not touched.
const std::string old_text = "the player's own spreadsheet\n";
const std::string not_written = "The file could not be written. Nothing was changed.";
const std::string inside_game = "Corvane Hub never writes an export inside a game folder. Choose another place.";
const std::string inside_data = "Corvane Hub never writes an export inside its own data folder. Choose another place.";

// Each sale becomes one row, so the argument is also the expected row count. The times rise by a
// second per sale; with 1,024 sales the last lies 23 seconds after now and still counts.
std::vector<lw::AuctionCharacter> ledger_of(int sales) {
    lw::AuctionCharacter mira = lw::test::ledger_character("Mira");
    for (int i = 0; i < sales; ++i)
        mira.sold.push_back(lw::test::sold_entry(now - 1000 + i, 2840, 1, 100, 95, "Copper Bar"));
    return {mira};
}

// A disk that fills up halfway through the new file: part of it is written, then the write fails.
class FillingFileSystem final : public lw::test::ForwardingFileSystem {
public:
    // Half of the bytes really reach the disk before the failure is reported, so the exporter has
    // a partial file to clear away. A double that only returned false would leave nothing to clean
    // up.
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        ForwardingFileSystem::write_new_file(path, bytes.substr(0, bytes.size() / 2));
        return false;
    }
};

class LedgerExportTest : public ::testing::Test {
protected:
    // Passes the fixture's install and data folder along, so a test needs to name only the file
    // system and the path.
    ExportOutcome export_to(lw::IFileSystem& fs, const std::string& path, int sales = 2) {
        return export_ledger_csv(fs, ledger_of(sales), lw::PortfolioFilter{}, now, path, inputs_, data_folder_);
    }

    // Has to be declared before inputs_ and data_folder_, since members are initialised in order
    // of declaration and both ask temp_ for their paths.
    TempFolder temp_;
    FaultyFileSystem fs_;
    AuctionInputs inputs_{{{lw::Flavor::forever, temp_.at("games/wow/_forever_")}}, {"Stormrage"}};
    std::string data_folder_ = temp_.at("data");
};

TEST_F(LedgerExportTest, WritesTheTextAndCountsItsRows) {
    // An empty ledger still writes a file, the header alone. The messages cover the singular for
    // one row and the thousands separator at 1,024.
    const struct {
        int sales;
        std::int64_t rows;
        const char* message;
    } cases[] = {
        {0, 0, "Exported 0 rows of your own auction ledger."},
        {1, 1, "Exported 1 row of your own auction ledger."},
        {2, 2, "Exported 2 rows of your own auction ledger."},
        {1024, 1024, "Exported 1,024 rows of your own auction ledger."},
    };
    for (const auto& c : cases) {
        const std::string path = temp_.at("exports/ledger.csv");
        // The folder is made first because the exporter does not create missing folders, as the
        // dangling link further down shows.
        std::filesystem::create_directories(temp_.at("exports"));
        const ExportOutcome outcome = export_to(fs_, path, c.sales);
        EXPECT_EQ(outcome, (ExportOutcome{true, path, c.rows, c.message}));
        // The expected text comes from the function that has its own byte-for-byte tests, so this
        // checks only that the text reaches the disk unchanged.
        EXPECT_EQ(TempFolder::read(path), lw::ledger_csv_text(ledger_of(c.sales), lw::PortfolioFilter{}, now));
        // The list of names also catches a temporary file left behind. From the second case on,
        // the export replaces the file of the case before.
        EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
    }
}

TEST_F(LedgerExportTest, ReplacesAnOlderExportWholly) {
    // The old file is far longer than the new text, so writing over its beginning without cutting
    // the rest would leave a tail of x.
    const std::string path = temp_.write("ledger.csv", std::string(100'000, 'x'));
    EXPECT_TRUE(export_to(fs_, path).written);
    EXPECT_EQ(TempFolder::read(path), lw::ledger_csv_text(ledger_of(2), lw::PortfolioFilter{}, now));
}

TEST_F(LedgerExportTest, RefusesNoPathAndPathsInsideAGameFolder) {
    EXPECT_EQ(export_to(fs_, ""), (ExportOutcome{false, "", 0, "No file was chosen. Nothing was written."}));
    // The first path is refused because it lies in the folder that holds the known install, the
    // second because of the folder name WTF alone.
    for (const std::string relative : {"games/wow/exports/ledger.csv", "elsewhere/WTF/ledger.csv"}) {
        const std::string path = temp_.at(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, inside_game}));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The refusal has to come before any write, not as a clean-up after one.
    EXPECT_EQ(fs_.calls(FsOp::write_new_file) + fs_.calls(FsOp::write_file), 0);
}

TEST_F(LedgerExportTest, FollowsALinkButNeverIntoAGameFolder) {
    const std::string target = temp_.write("real/ledger.csv", old_text);
    const std::string link = temp_.link(target, "chosen/ledger.csv");
    EXPECT_TRUE(export_to(fs_, link).written);
    // Replacing the link itself would also leave the right text at this path, so the test checks
    // that the link survived and that its target changed.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::read(target), lw::ledger_csv_text(ledger_of(2), lw::PortfolioFilter{}, now));

    // This folder is not the install in inputs_. It is recognised by its name, and only after the
    // link has been followed, since chosen/sneaky.csv itself looks harmless.
    const std::string game_file = temp_.write("games/World of Warcraft/notes.txt", old_text);
    const std::string into_game = temp_.link(game_file, "chosen/sneaky.csv");
    EXPECT_EQ(export_to(fs_, into_game), (ExportOutcome{false, into_game, 0, inside_game}));
    EXPECT_EQ(TempFolder::read(game_file), old_text);

    // The target's folder does not exist. The export fails as a write error and must not create
    // that folder.
    const std::string dangling = temp_.link(temp_.at("gone/nothing.csv"), "chosen/dangling.csv");
    EXPECT_EQ(export_to(fs_, dangling), (ExportOutcome{false, dangling, 0, not_written}));
    EXPECT_FALSE(std::filesystem::exists(temp_.at("gone")));
}

TEST_F(LedgerExportTest, RefusesTheDataFolderAsTyped) {
    const std::string index = temp_.write("data/auction-ledger.lua", old_text);
    // Covers an existing file, the folder's name in another case, and a subfolder that does not
    // exist, so the check works on the text of the path and needs nothing on disk.
    for (const std::string& path : {index, temp_.at("DATA/new.csv"), temp_.at("data/sub/new.csv")}) {
        EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, inside_data}));
    }
    EXPECT_EQ(TempFolder::read(index), old_text);
    // A sibling whose name only begins like the data folder is another folder.
    temp_.make_dir("data-old");
    EXPECT_TRUE(export_to(fs_, temp_.at("data-old/ledger.csv")).written);
}

// The path as typed can pass through links, the file's own or its folders': what counts is where
// the file would really be written. The Hub's own folders may be reached through links as well.
TEST_F(LedgerExportTest, NeverWritesWhereLinksLeadIntoTheDataOrAGameFolder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, the path it holds below the test folder
        const char* chosen;
        // A reference is enough here because the messages are constants that live as long as the
        // program.
        const std::string& message;
        // These defaults describe folders reached without links. The cases where a Hub folder is
        // itself behind a link override one of them.
        const char* install = "games/wow/_forever_";
        const char* data = "data";
    };
    const Case cases[] = {
        {"a folder link into the data folder", {{"mine/box", "data"}}, "mine/box/auction-ledger.lua", inside_data},
        {"a file link into the data folder",
         {{"mine/ledger.csv", "data/auction-ledger.lua"}},
         "mine/ledger.csv",
         inside_data},
        {"a chain through a linked folder into the data folder",
         {{"mine/ledger.csv", "mine/box/auction-ledger.lua"}, {"mine/box", "data"}},
         "mine/ledger.csv",
         inside_data},
        {"the data folder reached through a link",
         {{"hub-data", "data"}},
         "data/auction-ledger.lua",
         inside_data,
         "games/wow/_forever_",
         "hub-data"},
        {"a folder link beside the flavour folders", {{"mine/box", "games/wow"}}, "mine/box/notes.csv", inside_game},
        {"a folder link into the settings folder",
         {{"mine/box", "games/wow/_forever_/WTF"}},
         "mine/box/Config.wtf",
         inside_game},
        {"a file link into a game folder",
         {{"mine/ledger.csv", "games/wow/notes.csv"}},
         "mine/ledger.csv",
         inside_game},
        {"the game folder reached through a link",
         {{"linked-games", "games"}},
         "games/wow/notes.csv",
         inside_game,
         "linked-games/wow/_forever_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the links of one from changing where the paths of the
        // next one lead.
        TempFolder temp;
        temp.write("data/auction-ledger.lua", old_text);
        temp.write("games/wow/notes.csv", old_text);
        temp.write("games/wow/_forever_/WTF/Config.wtf", old_text);
        temp.make_dir("mine");
        // Some links are made before their target exists: in the chain case the file link passes
        // through mine/box, which the next pair creates.
        for (const auto& [link, target] : c.links)
            temp.link(temp.at(target), link);
        // Taken once the links are in place, so the comparison after the export shows any file or
        // link that was added, changed or removed.
        const std::map<std::string, std::string> before = lw::test::link_tree(temp.path());
        FaultyFileSystem fs;
        const std::string path = temp.at(c.chosen);
        const AuctionInputs inputs{{{lw::Flavor::forever, temp.at(c.install)}}, {}};

        // Called directly and not through export_to, because the install and the data folder
        // change from case to case.
        const ExportOutcome outcome =
            export_ledger_csv(fs, ledger_of(2), lw::PortfolioFilter{}, now, path, inputs, temp.at(c.data));
        EXPECT_EQ(outcome, (ExportOutcome{false, path, 0, c.message}));
        EXPECT_EQ(lw::test::link_tree(temp.path()), before);
        // Rename is counted too, since it could put a file in place without either write call
        // naming the protected path.
        EXPECT_EQ(fs.calls(FsOp::write_new_file) + fs.calls(FsOp::write_file) + fs.calls(FsOp::rename), 0);
    }
}

// A linked folder that leads somewhere harmless is written through like any other.
TEST_F(LedgerExportTest, WritesThroughALinkedFolderOutsideThoseFolders) {
    temp_.write("real/ledger.csv", old_text);
    temp_.link(temp_.at("real"), "mine/box");
    const std::string path = temp_.at("mine/box/ledger.csv");
    EXPECT_TRUE(export_to(fs_, path).written);
    // The folder link has to stay a link, while the file behind it is replaced and no temporary
    // file remains in the real folder.
    EXPECT_TRUE(std::filesystem::is_symlink(temp_.at("mine/box")));
    EXPECT_EQ(TempFolder::read(temp_.at("real/ledger.csv")),
              lw::ledger_csv_text(ledger_of(2), lw::PortfolioFilter{}, now));
    EXPECT_EQ(TempFolder::names_in(temp_.at("real")), std::vector<std::string>{"ledger.csv"});
}

TEST_F(LedgerExportTest, AFolderInTheWayIsLeftAsItWas) {
    // A folder bears the name of the chosen file. It has content, so a replacement that removed
    // the folder first would lose inside.txt.
    const std::string path = temp_.make_dir("exports/ledger.csv");
    temp_.write("exports/ledger.csv/inside.txt", old_text);
    EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(TempFolder::read(path + "/inside.txt"), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
}

TEST_F(LedgerExportTest, AReadOnlyFolderKeepsTheOldFile) {
    const std::string path = temp_.write("locked/ledger.csv", old_text);
    // The folder stays read-only only while this object lives, so the temporary folder can be
    // removed afterwards.
    ReadOnlyFolder locked(temp_.at("locked"));
    // Some accounts, such as root on Linux, can write regardless of permissions, and then the test
    // would prove nothing. It is skipped there, but under CI it fails, so the check cannot drop
    // out unnoticed.
    if (!locked.held()) {
        if (::lw::test::running_under_ci()) FAIL() << "this file system cannot make a folder read-only (CI)";
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    }
    EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_EQ(TempFolder::read(path), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("locked")), std::vector<std::string>{"ledger.csv"});
}

TEST_F(LedgerExportTest, AFullDiskOrAFailedRenameKeepsTheOldFile) {
    const std::string path = temp_.write("exports/ledger.csv", old_text);
    // Covers a write that stops halfway. The partial file must be gone afterwards and the old one
    // intact.
    FillingFileSystem filling;
    EXPECT_EQ(export_to(filling, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_EQ(TempFolder::read(path), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});

    // A failed write_new_file leaves nothing behind, but at a failed rename the new file is
    // already complete and has to be removed again.
    for (const FsOp op : {FsOp::write_new_file, FsOp::rename}) {
        FaultyFileSystem faulty;
        // Faults start at the first call of that operation, so no earlier one succeeds.
        faulty.fail_from(op, 1);
        EXPECT_EQ(export_to(faulty, path), (ExportOutcome{false, path, 0, not_written}));
        EXPECT_EQ(TempFolder::read(path), old_text);
        EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
    }
}

TEST_F(LedgerExportTest, TheFileIsNeverWrittenInPlace) {
    const std::string path = temp_.write("exports/ledger.csv", old_text);
    // Recording starts before the export, so that its write calls are captured.
    fs_.record_calls(true);
    ASSERT_TRUE(export_to(fs_, path).written);
    for (const FaultyFileSystem::Call& call : fs_.recorded()) {
        if (call.op == FsOp::write_file || call.op == FsOp::write_new_file) {
            // The text goes to another name first and is then renamed over the old file. A crash
            // during the write can therefore damage only the temporary file.
            EXPECT_NE(call.path, path);
        }
    }
}

}  // namespace
}  // namespace hub
