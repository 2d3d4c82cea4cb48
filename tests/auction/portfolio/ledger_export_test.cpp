#include "auction/portfolio/ledger_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "auction/portfolio/ledger_csv.h"
#include "tests/auction/ledger/ledger_world.h"
#include "tests/auction/portfolio/ledger_samples.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::FaultyFileSystem;
using lw::test::FsOp;
using lw::test::ReadOnlyFolder;
using lw::test::TempFolder;

constexpr double now = 1'700'000'000;
const std::string old_text = "the player's own spreadsheet\n";
const std::string not_written = "The file could not be written. Nothing was changed.";
const std::string inside_game = "Corvane Hub never writes an export inside a game folder. Choose another place.";

std::vector<lw::AuctionCharacter> ledger_of(int sales) {
    lw::AuctionCharacter mira = lw::test::ledger_character("Mira");
    for (int i = 0; i < sales; ++i)
        mira.sold.push_back(lw::test::sold_entry(now - 1000 + i, 2840, 1, 100, 95, "Copper Bar"));
    return {mira};
}

// A disk that fills up halfway through the new file: part of it is written, then the write fails.
class FillingFileSystem final : public lw::test::ForwardingFileSystem {
public:
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        ForwardingFileSystem::write_new_file(path, bytes.substr(0, bytes.size() / 2));
        return false;
    }
};

class LedgerExportTest : public ::testing::Test {
protected:
    ExportOutcome export_to(lw::IFileSystem& fs, const std::string& path, int sales = 2) {
        return export_ledger_csv(fs, ledger_of(sales), lw::PortfolioFilter{}, now, path, inputs_);
    }

    TempFolder temp_;
    FaultyFileSystem fs_;
    AuctionInputs inputs_{{{lw::Flavor::forever, temp_.at("games/wow/_forever_")}}, {"Stormrage"}};
};

TEST_F(LedgerExportTest, WritesTheTextAndCountsItsRows) {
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
        std::filesystem::create_directories(temp_.at("exports"));
        const ExportOutcome outcome = export_to(fs_, path, c.sales);
        EXPECT_EQ(outcome, (ExportOutcome{true, path, c.rows, c.message}));
        EXPECT_EQ(TempFolder::read(path), lw::ledger_csv_text(ledger_of(c.sales), lw::PortfolioFilter{}, now));
        EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
    }
}

TEST_F(LedgerExportTest, ReplacesAnOlderExportWholly) {
    const std::string path = temp_.write("ledger.csv", std::string(100'000, 'x'));
    EXPECT_TRUE(export_to(fs_, path).written);
    EXPECT_EQ(TempFolder::read(path), lw::ledger_csv_text(ledger_of(2), lw::PortfolioFilter{}, now));
}

TEST_F(LedgerExportTest, RefusesNoPathAndPathsInsideAGameFolder) {
    EXPECT_EQ(export_to(fs_, ""), (ExportOutcome{false, "", 0, "No file was chosen. Nothing was written."}));
    for (const std::string relative : {"games/wow/exports/ledger.csv", "elsewhere/WTF/ledger.csv"}) {
        const std::string path = temp_.at(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, inside_game}));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(fs_.calls(FsOp::write_new_file) + fs_.calls(FsOp::write_file), 0);
}

TEST_F(LedgerExportTest, FollowsALinkButNeverIntoAGameFolder) {
    const std::string target = temp_.write("real/ledger.csv", old_text);
    const std::string link = temp_.link(target, "chosen/ledger.csv");
    EXPECT_TRUE(export_to(fs_, link).written);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::read(target), lw::ledger_csv_text(ledger_of(2), lw::PortfolioFilter{}, now));

    const std::string game_file = temp_.write("games/World of Warcraft/notes.txt", old_text);
    const std::string into_game = temp_.link(game_file, "chosen/sneaky.csv");
    EXPECT_EQ(export_to(fs_, into_game), (ExportOutcome{false, into_game, 0, inside_game}));
    EXPECT_EQ(TempFolder::read(game_file), old_text);

    const std::string dangling = temp_.link(temp_.at("gone/nothing.csv"), "chosen/dangling.csv");
    EXPECT_EQ(export_to(fs_, dangling), (ExportOutcome{false, dangling, 0, not_written}));
    EXPECT_FALSE(std::filesystem::exists(temp_.at("gone")));
}

TEST_F(LedgerExportTest, AFolderInTheWayIsLeftAsItWas) {
    const std::string path = temp_.make_dir("exports/ledger.csv");
    temp_.write("exports/ledger.csv/inside.txt", old_text);
    EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(TempFolder::read(path + "/inside.txt"), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
}

TEST_F(LedgerExportTest, AReadOnlyFolderKeepsTheOldFile) {
    const std::string path = temp_.write("locked/ledger.csv", old_text);
    ReadOnlyFolder locked(temp_.at("locked"));
    if (!locked.held()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    EXPECT_EQ(export_to(fs_, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_EQ(TempFolder::read(path), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("locked")), std::vector<std::string>{"ledger.csv"});
}

TEST_F(LedgerExportTest, AFullDiskOrAFailedRenameKeepsTheOldFile) {
    const std::string path = temp_.write("exports/ledger.csv", old_text);
    FillingFileSystem filling;
    EXPECT_EQ(export_to(filling, path), (ExportOutcome{false, path, 0, not_written}));
    EXPECT_EQ(TempFolder::read(path), old_text);
    EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});

    for (const FsOp op : {FsOp::write_new_file, FsOp::rename}) {
        FaultyFileSystem faulty;
        faulty.fail_from(op, 1);
        EXPECT_EQ(export_to(faulty, path), (ExportOutcome{false, path, 0, not_written}));
        EXPECT_EQ(TempFolder::read(path), old_text);
        EXPECT_EQ(TempFolder::names_in(temp_.at("exports")), std::vector<std::string>{"ledger.csv"});
    }
}

TEST_F(LedgerExportTest, TheFileIsNeverWrittenInPlace) {
    const std::string path = temp_.write("exports/ledger.csv", old_text);
    fs_.record_calls(true);
    ASSERT_TRUE(export_to(fs_, path).written);
    for (const FaultyFileSystem::Call& call : fs_.recorded()) {
        if (call.op == FsOp::write_file || call.op == FsOp::write_new_file) {
            EXPECT_NE(call.path, path);
        }
    }
}

}  // namespace
}  // namespace hub
