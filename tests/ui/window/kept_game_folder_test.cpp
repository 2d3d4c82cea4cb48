// A game folder chosen with "Choose the World of Warcraft folder..." is there again when the
// program starts next on the same data folder; a choice that cannot be kept is said.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include <filesystem>

#include "tests/install/engine/install_fixture.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/home_page.h"

namespace hubui {
namespace {

using test::WindowTest;

class KeptGameFolder : public WindowTest {
protected:
    // WoW Forever in a place no search of the fixture looks at.
    std::string odd_game() {
        lw::test::write_flavour(temp, "odd place/World of Warcraft/_forever_",
                                lw::test::FlavourShape().with_suite_version("1.0.0"));
        return temp.at("odd place/World of Warcraft");
    }
    bool offers_backup_of(const std::string& folder) const {
        for (const BackupRow& row : window->backups_page()->rows()) {
            if (hub::Hub::same_folder(row.game_folder, folder)) return true;
        }
        return false;
    }
    // The next start: a new Hub and window on the same data folder.
    void start_again() {
        window.reset();
        hub.reset();
        open_window();
    }
};

TEST_F(KeptGameFolder, TheNextStartScansTheChosenFolder) {
    const std::string odd = odd_game();
    open_window();
    ASSERT_FALSE(offers_backup_of(odd));
    script.folder = QString::fromStdString(odd);
    window->pick_game_folder();
    EXPECT_TRUE(script.informed.empty());
    ASSERT_TRUE(offers_backup_of(odd));

    start_again();
    EXPECT_TRUE(offers_backup_of(odd));
    EXPECT_EQ(window->home_page()->lead()->text(), "Found 3 game versions and 4 characters with Corvane Zovor data.");

    // Back to the usual places: the start after that no longer knows it.
    EXPECT_TRUE(hub->choose_game_folder("").ok);
    start_again();
    EXPECT_FALSE(offers_backup_of(odd));
}

TEST_F(KeptGameFolder, AChoiceThatCannotBeKeptIsUsedAndSaid) {
    const std::string odd = odd_game();
    // A folder stands where the choice would be kept.
    std::filesystem::create_directories(data() + "/game-folder.lua");
    open_window();
    script.folder = QString::fromStdString(odd);
    window->pick_game_folder();
    EXPECT_TRUE(offers_backup_of(odd));
    ASSERT_EQ(script.informed.size(), 1u);
    EXPECT_EQ(script.informed[0].toStdString(),
              "Corvane Hub: Using " + odd +
                  ". Corvane Hub could not keep this for its next start (the file on disk was left alone: the file "
                  "could not be read).");
}

}  // namespace
}  // namespace hubui
