// A game folder chosen by hand is kept in the data folder: the next Hub built there scans it at its
// first scan, as the window and a background start both do; going back to the usual places
// forgets it; a kept folder that holds no game any more is passed over until it does again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/platform/file_system.h"
#include "hub/games/remembered_folder.h"
#include "hub/hub.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace {

using hub::Hub;

class RememberedFolder : public ::testing::Test {
protected:
    RememberedFolder() {
        usual = temp.make_dir("usual/World of Warcraft");
        temp.make_dir("usual/World of Warcraft/_forever_/Interface/AddOns");
        // Only a choice by hand reaches this one.
        odd = temp.make_dir("odd place/World of Warcraft");
        temp.make_dir("odd place/World of Warcraft/_classic_era_/Interface/AddOns");
    }

    hub::HubSetup setup() const {
        hub::HubSetup s;
        s.fs = fs.get();
        s.wow = &wow;
        s.clock = &clock;
        s.data_folder = temp.at("data");
        s.direct_root = temp.at("usual");
        return s;
    }
    lw::HubStore store() const { return lw::HubStore{fs.get(), temp.at("data")}; }
    std::string store_file() const { return store().path_of(hub::game_folder_store_name); }

    // The game folders a new Hub on the same data folder scans first.
    std::vector<std::string> next_start_scans() const {
        Hub next(setup());
        std::vector<std::string> paths;
        for (const hub::GameFolder& game : next.scan_games()->games)
            paths.push_back(game.path);
        return paths;
    }

    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    mutable lw::test::FakeWowProcess wow;
    mutable lw::test::FixedClock clock;
    std::string usual, odd;
};

TEST_F(RememberedFolder, TheNextHubScansTheChosenFolder) {
    {
        Hub first(setup());
        first.scan_games();
        // A flavour folder stands for its game folder, and the game folder is what is kept.
        const hub::FolderChoice choice = first.choose_game_folder(odd + "/_classic_era_");
        EXPECT_TRUE(choice.ok);
        EXPECT_TRUE(choice.kept);
        EXPECT_EQ(choice.message, "Using " + odd + ".");
    }
    EXPECT_EQ(hub::load_remembered_game_folder(store()), odd);

    Hub next(setup());
    // Building the Hub reads nothing; its first scan takes the kept folder up.
    EXPECT_EQ(next.chosen_game_folder(), "");
    const auto scan = next.scan_games();
    EXPECT_EQ(next.chosen_game_folder(), odd);
    ASSERT_EQ(scan->games.size(), 2u);
    EXPECT_EQ(scan->games[0].path, usual);
    EXPECT_EQ(scan->games[1].path, odd);
}

TEST_F(RememberedFolder, GoingBackToTheUsualPlacesForgetsIt) {
    {
        Hub first(setup());
        ASSERT_TRUE(first.choose_game_folder(odd).ok);
        const hub::FolderChoice back = first.choose_game_folder("");
        EXPECT_TRUE(back.ok);
        EXPECT_TRUE(back.kept);
        EXPECT_EQ(back.message, "Corvane Hub looks in the usual places again.");
    }
    EXPECT_EQ(hub::load_remembered_game_folder(store()), "");
    EXPECT_EQ(next_start_scans(), std::vector<std::string>{usual});
}

// Going back first thing in a run forgets what an earlier run kept, before any scan took it up.
TEST_F(RememberedFolder, AChoiceOfThisRunWinsOverTheKeptOne) {
    ASSERT_EQ(hub::remember_game_folder(store(), odd).code, 0);
    {
        Hub next(setup());
        EXPECT_TRUE(next.choose_game_folder("").ok);
        EXPECT_EQ(next.chosen_game_folder(), "");
        EXPECT_EQ(next.scan()->games.size(), 1u);
    }
    EXPECT_EQ(next_start_scans(), std::vector<std::string>{usual});
}

TEST_F(RememberedFolder, AKeptFolderWithoutAGameIsPassedOverUntilItHoldsOneAgain) {
    ASSERT_EQ(hub::remember_game_folder(store(), odd).code, 0);
    const std::string flavour = odd + "/_classic_era_";
    std::filesystem::rename(flavour, odd + "/elsewhere");
    {
        Hub next(setup());
        const auto scan = next.scan_games();
        EXPECT_EQ(next.chosen_game_folder(), "");
        EXPECT_EQ(scan->games.size(), 1u);
        EXPECT_EQ(scan->summary, "Found 1 game version and 0 characters with Corvane Zovor data.");
    }
    // Passed over, not forgotten: a drive that is back counts again at the next start.
    EXPECT_EQ(hub::load_remembered_game_folder(store()), odd);
    std::filesystem::rename(odd + "/elsewhere", flavour);
    EXPECT_EQ(next_start_scans(), (std::vector<std::string>{usual, odd}));
}

TEST_F(RememberedFolder, AChoiceThatCannotBeKeptWorksForThisRunAndSaysSo) {
    // A folder where the store's file should be: the store cannot be read, so it is never replaced.
    std::filesystem::create_directories(store_file());
    Hub hub(setup());
    const hub::FolderChoice choice = hub.choose_game_folder(odd);
    EXPECT_TRUE(choice.ok);
    EXPECT_FALSE(choice.kept);
    EXPECT_EQ(choice.message, "Using " + odd +
                                  ". Corvane Hub could not keep this for its next start (the file on disk was left "
                                  "alone: the file could not be read).");
    EXPECT_EQ(hub.scan()->games.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(store_file()));
}

TEST_F(RememberedFolder, TheStoreKeepsOneFolderAndMakesNoFileToForgetNothing) {
    EXPECT_EQ(hub::remember_game_folder(store(), "").code, 0);
    EXPECT_FALSE(std::filesystem::exists(store_file()));
    EXPECT_EQ(hub::load_remembered_game_folder(store()), "");

    ASSERT_EQ(hub::remember_game_folder(store(), odd).code, 0);
    EXPECT_EQ(lw::test::TempFolder::read(store_file()), "CorvaneHubData = {\n\t[\"folder\"] = \"" + odd + "\",\n}\n");
    ASSERT_EQ(hub::remember_game_folder(store(), "").code, 0);
    EXPECT_EQ(lw::test::TempFolder::read(store_file()), "CorvaneHubData = {}\n");
    EXPECT_EQ(hub::load_remembered_game_folder(store()), "");
}

// Without a data folder nothing is kept, and nothing is said about it.
TEST_F(RememberedFolder, WithoutADataFolderTheChoiceLastsOneRun) {
    hub::HubSetup s = setup();
    s.data_folder.clear();
    Hub hub(s);
    const hub::FolderChoice choice = hub.choose_game_folder(odd);
    EXPECT_TRUE(choice.ok);
    EXPECT_TRUE(choice.kept);
    EXPECT_EQ(choice.message, "Using " + odd + ".");
    EXPECT_FALSE(std::filesystem::exists(temp.at("data")));
}

}  // namespace
