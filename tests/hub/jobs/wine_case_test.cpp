// A game folder as Wine leaves it: "interface/addons", "wtf/account/<account>/savedvariables" and a
// suite folder in lower case. The game finds them all; so must every job, and none may make a
// second folder beside the player's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/saved/sv_backups.h"
#include "hub/help/getting_started.h"
#include "hub/hub.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/saved_files_world.h"

namespace hub {
namespace {

using namespace lw;

using lw::test::account_text;
using lw::test::SavedFilesWorld;
using lw::test::Tree;

constexpr lw::Flavor kClassic = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;
// Holds a single table, so restoring that table replaces the whole text of the character's file.
const std::string char_text = "CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n}\n";

// Builds one game with two flavour folders in mixed letter case, plus an unpacked release to
// install. The tests compare exact names and whole trees, so a job that rebuilds a path from the
// usual spelling shows up as an extra folder or a missing file.
class WineLetterCaseTest : public ::testing::Test {
protected:
    WineLetterCaseTest() {
        // Classic Era: everything inside the flavour folder in lower case. Both flavour folders are
        // spelt in a way of their own, as the only spelling there.
        put("_Classic_Era_/wtf/config.wtf", "SET portal \"EU\"\n");
        // The file keeps its usual name inside a lower case folder, while the character's file
        // below is in lower case itself. Folder and file names must be matched separately.
        put("_Classic_Era_/wtf/account/ACC1/savedvariables/CorvaneSuite.lua", account_text);
        put("_Classic_Era_/wtf/account/ACC1/Mistvale/Aldra/savedvariables/corvanesuite.lua", char_text);
        const std::string addons = "_Classic_Era_/interface/addons/";
        put(addons + "corvanesuite/corvanesuite.toc", lw::test::toc_text("1.0.0"));
        put(addons + "corvanesuite/Main.lua", "-- old main\n");
        // The four suite folders cover different mixes: here folder and toc both have the usual
        // spelling, next only the folder is in lower case, then only the toc.
        put(addons + "CorvaneSuite_QuestData/CorvaneSuite_QuestData.toc", lw::test::toc_text("1.0.0"));
        put(addons + "corvanesuite_routedata/CorvaneSuite_RouteData.toc", lw::test::toc_text("1.0.0"));
        put(addons + "CorvaneSuite_Plans/corvanesuite_plans.toc", lw::test::toc_text("1.0.0"));
        put(addons + "lanternway/Lanternway.toc", lw::test::toc_text("1.0.0", true));
        // An addon from elsewhere, as a control: the install must neither change it nor copy it to
        // the backup.
        put(addons + "OtherAddon/OtherAddon.toc", lw::test::toc_text("7.7"));
        // Has the suite's prefix but is not in the release. The install copies it to the backup
        // and still leaves it in place.
        put(addons + "corvanesuite_data/Cache.lua", "cache\n");
        // WoW Forever: mixed spellings, and a small stand-in that a release with the guide engine
        // takes away, in lower case too.
        put("_Forever_/Wtf/Account/ACC2/savedVariables/CorvaneSuite.lua", account_text);
        put("_Forever_/Interface/Addons/OtherAddon/OtherAddon.toc", lw::test::toc_text("7.7"));
        put("_Forever_/Interface/Addons/duskmoor/duskmoor.toc", lw::test::toc_text("0.1", true));
        // Written to unpack/payload, while ready_hub gives the Hub the parent folder, unpack.
        lw::test::write_release(w.temp, "unpack/payload", lw::test::ReleaseShape().with_guide_engine(true));
    }

    void put(const std::string& relative, const std::string& text) const {
        SavedFilesWorld::put(w.game + "/" + relative, text);
    }
    // The expected lists are in byte order, where capitals come before lower case: "OtherAddon"
    // stands before "corvanesuite_data".
    std::vector<std::string> names(const std::string& relative) const {
        return SavedFilesWorld::names_in(w.game + "/" + relative);
    }
    // Both paths keep the spelling on disk, so comparing with them also checks that the Hub
    // reports the folder as it is.
    std::string classic() const { return w.game + "/_Classic_Era_"; }
    std::string forever() const { return w.game + "/_Forever_"; }

    // Serves both as what the scan should find and as what the backup and restore tests ask for.
    // It carries the flavour folder and the account but not the spelling of "wtf" or
    // "savedvariables", so a job has to find those on disk again.
    lw::SavedVarsFile account_record() const {
        return lw::SavedVarsFile{classic(), kClassic, false, 0, "ACC1", {}, {}};
    }
    // Differs from the account's record in the 1 and in the realm and character names, which are
    // empty there.
    lw::SavedVarsFile character_record() const {
        return lw::SavedVarsFile{classic(), kClassic, false, 1, "ACC1", "Mistvale", "Aldra"};
    }

    // Gives a Hub that can install at once: the release is already unpacked, the zip state says
    // 2.0.0 is ready, and the games are scanned. The Hub is set up with pointers into w, so it
    // must not be used after the fixture is gone.
    std::unique_ptr<Hub> ready_hub() {
        auto hub = std::make_unique<Hub>(hub::test::setup_of(w));
        hub->unpack_folder = w.temp.at("unpack");
        ZipState zip;
        zip.ready = true;
        zip.version = "2.0.0";
        hub->replace_zip_state(zip);
        hub->scan_games();
        return hub;
    }

    // The folders of the game as the fixture made them: what every job must leave alone.
    void expect_only_the_players_folders() const {
        // Whole lists are compared, not just the presence of a name: an "Interface" made beside
        // "interface" would add an entry and fail. What lies inside the two addons folders is left
        // out, because an install changes it.
        EXPECT_EQ(names(""), (std::vector<std::string>{"_Classic_Era_", "_Forever_"}));
        EXPECT_EQ(names("_Classic_Era_"), (std::vector<std::string>{"interface", "wtf"}));
        EXPECT_EQ(names("_Classic_Era_/interface"), std::vector<std::string>{"addons"});
        EXPECT_EQ(names("_Classic_Era_/wtf"), (std::vector<std::string>{"account", "config.wtf"}));
        EXPECT_EQ(names("_Classic_Era_/wtf/account"), std::vector<std::string>{"ACC1"});
        EXPECT_EQ(names("_Classic_Era_/wtf/account/ACC1"), (std::vector<std::string>{"Mistvale", "savedvariables"}));
        EXPECT_EQ(names("_Classic_Era_/wtf/account/ACC1/savedvariables"), std::vector<std::string>{"CorvaneSuite.lua"});
        EXPECT_EQ(names("_Classic_Era_/wtf/account/ACC1/Mistvale/Aldra"), std::vector<std::string>{"savedvariables"});
        EXPECT_EQ(names("_Classic_Era_/wtf/account/ACC1/Mistvale/Aldra/savedvariables"),
                  std::vector<std::string>{"corvanesuite.lua"});
        EXPECT_EQ(names("_Forever_"), (std::vector<std::string>{"Interface", "Wtf"}));
        EXPECT_EQ(names("_Forever_/Interface"), std::vector<std::string>{"Addons"});
        EXPECT_EQ(names("_Forever_/Wtf"), std::vector<std::string>{"Account"});
        EXPECT_EQ(names("_Forever_/Wtf/Account/ACC2"), std::vector<std::string>{"savedVariables"});
        EXPECT_EQ(names("_Forever_/Wtf/Account/ACC2/savedVariables"), std::vector<std::string>{"CorvaneSuite.lua"});
    }

    SavedFilesWorld w;
};

TEST_F(WineLetterCaseTest, TheScanSeesTheSuiteAndTheSavedFiles) {
    // Compared again at the end, to show that the scan changed nothing in the game folder.
    const Tree before = lw::test::tree_of(w.game);
    Hub hub(hub::test::setup_of(w));
    const std::shared_ptr<const GameScan> scan = hub.scan_games();
    ASSERT_EQ(scan->games.size(), 1u);
    // The checks below rely on the order: Classic Era first, WoW Forever second.
    ASSERT_EQ(scan->games[0].records.size(), 2u);

    const GameRecord& era = scan->games[0].records[0];
    EXPECT_EQ(era.flavor_folder, classic());
    EXPECT_EQ(era.install_state, suite_installed) << era.state_text.headline;
    // This version stands in the toc of the lower case "corvanesuite" folder, so that folder was
    // found and read.
    EXPECT_EQ(era.installed_version, "1.0.0");
    EXPECT_FALSE(era.old_addon_found);
    ASSERT_EQ(era.accounts.size(), 1u);
    // Records are compared whole, so the flavour folder's spelling counts too.
    EXPECT_EQ(era.accounts[0].files, std::vector<lw::SavedVarsFile>{account_record()});
    ASSERT_EQ(era.accounts[0].characters.size(), 1u);
    EXPECT_EQ(era.accounts[0].characters[0].files, std::vector<lw::SavedVarsFile>{character_record()});

    const GameRecord& wow_forever = scan->games[0].records[1];
    EXPECT_EQ(wow_forever.flavor, kForever);
    EXPECT_EQ(wow_forever.flavor_folder, forever());
    // The addons folder is found and has two addons in it, but neither OtherAddon nor duskmoor
    // counts as the suite.
    EXPECT_EQ(wow_forever.install_state, suite_not_installed);
    EXPECT_TRUE(wow_forever.addons_folder_found);
    ASSERT_EQ(wow_forever.accounts.size(), 1u);
    EXPECT_EQ(wow_forever.accounts[0].name, "ACC2");
    EXPECT_EQ(wow_forever.accounts[0].files.size(), 1u);

    EXPECT_EQ(lw::test::tree_of(w.game), before);
}

TEST_F(WineLetterCaseTest, TheInstallUsesTheFoldersThereAndReplacesTheSuiteWhateverItsCase) {
    const Tree before = lw::test::tree_of(w.game);
    const auto hub = ready_hub();
    // One install covers both flavours, so they share one backup folder, checked further down.
    const InstallOutcome outcome = hub->install(w.game, {kClassic, kForever}, true);
    ASSERT_TRUE(outcome.installed) << outcome.text.headline;

    expect_only_the_players_folders();
    // The old suite folders went with the install, whatever their spelling: no second copy beside
    // the new ones for the game to load.
    EXPECT_EQ(names("_Classic_Era_/interface/addons"),
              (std::vector<std::string>{"CorvaneSuite", "CorvaneSuite_Plans", "CorvaneSuite_QuestData",
                                        "CorvaneSuite_RouteData", "Lanternway", "OtherAddon", "corvanesuite_data"}));
    // Unlike Classic Era, this flavour also gets CorvaneSuite_Languages, and duskmoor is gone from
    // it.
    EXPECT_EQ(
        names("_Forever_/Interface/Addons"),
        (std::vector<std::string>{"CorvaneSuite", "CorvaneSuite_Languages", "CorvaneSuite_Plans",
                                  "CorvaneSuite_QuestData", "CorvaneSuite_RouteData", "Lanternway", "OtherAddon"}));
    // The folders listed next must come through the install with the same content, the player's
    // settings among them.
    const Tree after = lw::test::tree_of(w.game);
    for (const char* kept :
         {"_Classic_Era_/wtf", "_Classic_Era_/interface/addons/OtherAddon",
          "_Classic_Era_/interface/addons/corvanesuite_data", "_Forever_/Wtf", "_Forever_/Interface/Addons/OtherAddon"})
        EXPECT_EQ(lw::test::subtree(after, kept), lw::test::subtree(before, kept)) << kept;

    // The backup holds the folders the install replaced and the settings, as they were.
    const std::string backup = outcome.backup_folder;
    // Stops here on an empty path, since the paths below would otherwise start at the root of the
    // disk.
    ASSERT_FALSE(backup.empty());
    // The backup uses its own fixed names, AddOns and WTF, for the folders inside each flavour.
    // Below them the player's spelling is kept, as with "corvanesuite".
    EXPECT_EQ(SavedFilesWorld::names_in(backup),
              (std::vector<std::string>{"About this backup.txt", "_Classic_Era_", "_Forever_"}));
    EXPECT_EQ(SavedFilesWorld::names_in(backup + "/_Classic_Era_/AddOns"),
              (std::vector<std::string>{"CorvaneSuite_Plans", "CorvaneSuite_QuestData", "corvanesuite",
                                        "corvanesuite_data", "corvanesuite_routedata", "lanternway"}));
    // Both trees are taken relative to their own top folder, so they can be equal although one lay
    // under interface/addons and the other lies under AddOns.
    EXPECT_EQ(lw::test::tree_of(backup + "/_Classic_Era_/AddOns/corvanesuite"),
              lw::test::subtree(before, "_Classic_Era_/interface/addons/corvanesuite"));
    EXPECT_EQ(lw::test::tree_of(backup + "/_Classic_Era_/WTF"), lw::test::subtree(before, "_Classic_Era_/wtf"));
    // The suite was not installed here before, so duskmoor is the one addon to keep a copy of.
    EXPECT_EQ(SavedFilesWorld::names_in(backup + "/_Forever_/AddOns"), std::vector<std::string>{"duskmoor"});
    EXPECT_EQ(lw::test::tree_of(backup + "/_Forever_/WTF"), lw::test::subtree(before, "_Forever_/Wtf"));

    // No scan_games call comes between: the install itself must leave the Hub with a scan that
    // shows the new version.
    const GameRecord& era = hub->scan()->games.at(0).records.at(0);
    EXPECT_EQ(era.install_state, suite_installed);
    EXPECT_EQ(era.installed_version, "2.0.0");
}

TEST_F(WineLetterCaseTest, BackUpNowReadsTheFilesWhereTheyAre) {
    const Tree before = lw::test::tree_of(w.game);
    Hub hub(hub::test::setup_of(w));
    // The Hub has not scanned yet, so back_up has to find the files by itself.
    const BackupOutcome outcome = hub.back_up(w.game, kClassic, true);
    ASSERT_TRUE(outcome.made) << outcome.text.headline;
    // The two are the account's file and Aldra's. WoW Forever has just one, which also checks the
    // singular wording below.
    EXPECT_EQ(outcome.text.headline, "Backup made: 2 saved files copied.");
    // The copy is looked up with the same record and function that the restore test uses to lay
    // out its backup, so the two tests agree on where copies lie.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(outcome.folder, account_record())), account_text);
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(outcome.folder, character_record())), char_text);

    const BackupOutcome other = hub.back_up(w.game, kForever, true);
    ASSERT_TRUE(other.made) << other.text.headline;
    EXPECT_EQ(other.text.headline, "Backup made: 1 saved file copied.");

    EXPECT_EQ(lw::test::tree_of(w.game), before);
}

TEST_F(WineLetterCaseTest, RestorePutsTablesBackIntoTheFilesThere) {
    const std::string backup_name = "snap-2025-01-01_00-00-00";
    const std::string backup = w.backups + "/" + backup_name;
    // The value differs from the one in the live file, so a restore that did nothing would fail
    // the comparison below.
    SavedFilesWorld::put(lw::backup_copy_path(backup, account_record()),
                         "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n}\n");
    SavedFilesWorld::put(lw::backup_copy_path(backup, character_record()),
                         "CorvaneSuiteCharDB = {\n\t[\"level\"] = 20,\n}\n");
    Hub hub(hub::test::setup_of(w));
    hub.scan_games();
    // Spelled as the fixture made them. A table written to a second file under the usual spelling
    // would leave these two unchanged.
    const std::string account_live = classic() + "/wtf/account/ACC1/savedvariables/CorvaneSuite.lua";
    const std::string character_live = classic() + "/wtf/account/ACC1/Mistvale/Aldra/savedvariables/corvanesuite.lua";
    const std::string question = hub.restore_question(RestoreRequest{backup_name, account_record(), "CorvaneSuiteDB"});
    // The player is shown the real path. The line break in the search text makes sure that the
    // path ends there.
    EXPECT_NE(question.find("Saved file in the game: " + account_live + "\n"), std::string::npos) << question;
    EXPECT_NE(question.find("Before anything changes"), std::string::npos) << question;

    const RestoreOutcome account = hub.restore(RestoreRequest{backup_name, account_record(), "CorvaneSuiteDB"}, true);
    ASSERT_TRUE(account.done) << account.text.headline;
    // Just the table asked for is replaced: gold is now 250, while CorvaneSuiteAuctionDB still has
    // the 3 scans from account_text.
    EXPECT_EQ(SavedFilesWorld::read(account_live),
              "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n}\nCorvaneSuiteAuctionDB = {\n\t[\"scans\"] = 3,\n}\n");
    const RestoreOutcome character =
        hub.restore(RestoreRequest{backup_name, character_record(), "CorvaneSuiteCharDB"}, true);
    ASSERT_TRUE(character.done) << character.text.headline;
    // The level goes from 60 to 20, and nothing else is in this file to keep.
    EXPECT_EQ(SavedFilesWorld::read(character_live), "CorvaneSuiteCharDB = {\n\t[\"level\"] = 20,\n}\n");
    // The editor's own backups hold the files as they were.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(account.backup_path, account_record())), account_text);
    // Each restore gives its own backup_path, and the copy in it was made before the table
    // changed.
    EXPECT_EQ(SavedFilesWorld::read(lw::backup_copy_path(character.backup_path, character_record())), char_text);

    expect_only_the_players_folders();
}

TEST_F(WineLetterCaseTest, TheNoteGoesIntoTheAccountFileThere) {
    Hub hub(hub::test::setup_of(w));
    const FirstRunFile answers{&hub.store, &w.clock};
    // Both answers are saved in the Hub's store before the note is asked for. A failure here stops
    // the test, so it is not mistaken for a fault in the note.
    ASSERT_EQ(save_first_run_ruleset(answers, 2).code, 0);
    ASSERT_EQ(save_first_run_preset(answers, 1).code, 0);
    hub.scan_games();
    // The calls below name just the game and the account, so the Hub has to work out that ACC2
    // belongs to WoW Forever.
    const std::string live = forever() + "/Wtf/Account/ACC2/savedVariables/CorvaneSuite.lua";
    const std::string question = hub.note_question(w.game, "ACC2");
    EXPECT_NE(question.find("Saved file: " + live + "\n"), std::string::npos) << question;

    const NoteOutcome outcome = hub.leave_note(w.game, "ACC2", true);
    ASSERT_TRUE(outcome.done) << outcome.text.headline;
    const std::string written = SavedFilesWorld::read(live);
    // The note must be added to the file without losing the rest, so the auction table is looked
    // for word for word as well.
    EXPECT_NE(written.find("hubFirstRun"), std::string::npos) << written;
    EXPECT_NE(written.find("CorvaneSuiteAuctionDB = {\n\t[\"scans\"] = 3,\n}"), std::string::npos) << written;

    // The note must also have made no "WTF" or "SavedVariables" folder beside the player's own.
    expect_only_the_players_folders();
}

}  // namespace
}  // namespace hub
