// Names that are not UTF-8 (Linux allows them, and some unpackers make them) in a game folder:
// they never block a job, a lookup passes over them, and a copy of a whole folder carries them
// byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saved/sv_backups.h"
#include "hub/hub.h"
#include "install/engine/add_on_installer.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/saved_files_fixture.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::SavedFilesWorld;
using test::Tree;

// A suite-like add-on, another add-on and a settings folder whose names are not UTF-8.
const std::string odd_suite = "CorvaneSuite_Extra\xff";
// The bytes fe and ff occur in no valid UTF-8 text. When one is written inside a longer literal,
// the character after it must not be a hex digit, or it would become part of the escape; the names
// below go on with a dot.
const std::string odd_addon = "Other\xfe";
const std::string odd_setting = "odd\xff";

TEST(OddNamesInstall, TheBackupCarriesThemAndTheyStayInPlace) {
    lw::test::TempFolder temp;
    const std::string flavour = "World of Warcraft/_forever_";
    test::write_flavour(temp, flavour, test::FlavourShape().with_suite_version("1.0.0"));
    temp.write(flavour + "/Interface/AddOns/" + odd_suite + "/x\xfe.lua", "-- odd suite\n");
    temp.write(flavour + "/Interface/AddOns/" + odd_addon + "/y.lua", "-- odd add-on\n");
    temp.write(flavour + "/WTF/" + odd_setting + "/z\xfe.txt", "odd setting\n");
    temp.write(flavour + "/WTF/Account/ACC1/SavedVariables/bad\xfe.lua", "X = 1\n");
    test::write_release(temp, "payload", {});
    temp.make_dir("backups");
    // Taken before the install and after all the odd names are written, so that both the game
    // folder and the backup can be compared with it.
    const Tree before = test::tree_of(temp.at(flavour));

    lw::test::FakeWowProcess wow;
    const InstallResult result =
        install_suite(&wow, temp.at("World of Warcraft"), {lw::WowFlavor{lw::Flavor::forever, temp.at(flavour)}},
                      InstallRequest{"2.0.0", temp.at("payload"), temp.at("backups"), ""});
    ASSERT_EQ(result.code, install_ok) << result.message;

    const Tree after = test::tree_of(temp.at(flavour));
    // WTF is spelled as a std::string because the elements of a braced list in a loop must all
    // have one type.
    for (const std::string& kept :
         {"Interface/AddOns/" + odd_suite, "Interface/AddOns/" + odd_addon, std::string("WTF")}) {
        // Two empty trees would also be equal, so this makes sure that there was something to keep
        // before the next line compares.
        EXPECT_FALSE(test::subtree(before, kept).empty()) << kept;
        EXPECT_EQ(test::subtree(after, kept), test::subtree(before, kept)) << kept;
    }
    EXPECT_EQ(test::subtree(after, "Interface/AddOns/CorvaneSuite/Old"), Tree{}) << "the old suite was replaced";

    // The backup has a folder for each flavour, with AddOns directly inside it and not under
    // Interface, hence the different prefixes on the two sides below.
    const Tree saved = test::tree_of(result.backup_folder + "/_forever_");
    EXPECT_EQ(test::subtree(saved, "AddOns/" + odd_suite), test::subtree(before, "Interface/AddOns/" + odd_suite));
    EXPECT_EQ(test::subtree(saved, "AddOns/CorvaneSuite"), test::subtree(before, "Interface/AddOns/CorvaneSuite"));
    EXPECT_EQ(test::subtree(saved, "AddOns/" + odd_addon), Tree{}) << "other add-ons are not the install's";
    EXPECT_EQ(test::subtree(saved, "WTF"), test::subtree(before, "WTF"));
}

using OddNamesBackUpNow = test::CharacterFileTest;

TEST_F(OddNamesBackUpNow, TheSavedFilesAreCopiedAllTheSame) {
    const std::string forever = w.game + "/_forever_";
    // Puts an odd name at each level in turn: add-on, account, realm, account-wide file, character
    // and character file. Each file has a plausible place, so a lookup meets the odd name on its
    // way to the real ones.
    for (const std::string& relative :
         {"Interface/AddOns/" + odd_addon + "/a.lua", "WTF/Account/" + odd_setting + "/SavedVariables/CorvaneSuite.lua",
          "WTF/Account/ACCT1/" + odd_setting + "/Aldra/SavedVariables/CorvaneSuite.lua",
          "WTF/Account/ACCT1/SavedVariables/" + odd_setting + ".lua",
          "WTF/Account/ACCT1/Mistvale/" + odd_setting + "/SavedVariables/CorvaneSuite.lua",
          "WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/" + odd_setting + ".lua"})
        SavedFilesWorld::put(forever + "/" + relative, "X = 1\n");
    const Tree before = test::tree_of(w.game);

    hub::Hub hub(hub::test::setup_of(w));
    const hub::BackupOutcome outcome = hub.back_up(w.game, lw::Flavor::forever, true);
    ASSERT_TRUE(outcome.made) << outcome.text.headline;
    // The two are the account file and the character file of the fixture. None of the six files
    // written above is counted.
    EXPECT_EQ(outcome.text.headline, "Backup made: 2 saved files copied.");
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(outcome.folder, account)), test::account_text);
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(outcome.folder, character)), test::char_text);
    // Compares the whole game folder, odd names included, so a backup that moved, renamed or
    // rewrote anything there would fail.
    EXPECT_EQ(test::tree_of(w.game), before);
}

}  // namespace
}  // namespace lw
