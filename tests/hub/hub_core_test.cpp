#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/sv_backups.h"
#include "hub/hub.h"
#include "prices/settings/realm_names.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::string_view kSaved = "CorvaneSuiteDB = {}\n";

class HubCoreTest : public ::testing::Test {
protected:
    HubCoreTest() { game = temp.make_dir("games/World of Warcraft"); }

    hub::HubSetup setup() { return hub::test::setup_in(temp, fs.get(), &wow, &clock); }
    void saved(std::string_view relative) { temp.write("games/World of Warcraft/" + std::string(relative), kSaved); }

    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
    std::string game;
};

TEST_F(HubCoreTest, MadeWithoutTouchingTheDisk) {
    hub::HubSetup s = setup();
    s.data_folder = temp.at("data/never-made");
    hub::Hub hub(s);
    EXPECT_TRUE(hub.scan()->games.empty());
    EXPECT_EQ(*hub.zip(), hub::ZipState{});
    EXPECT_EQ(hub.zip()->release.kind, 1);
    EXPECT_EQ(hub.unpack_folder, "");
    EXPECT_EQ(hub.unpack_counter, 0);
    EXPECT_EQ(hub.chosen_game_folder(), "");
    EXPECT_EQ(hub.store.fs, fs.get());
    EXPECT_EQ(hub.store.folder, s.data_folder);
    EXPECT_EQ(hub.archive.store, &hub.store);
    EXPECT_EQ(hub.archive.clock, &clock);
    EXPECT_EQ(hub.archive.death_tables, (std::vector<std::string>{"deathLog.list", "deathLog", "deaths"}));
    EXPECT_EQ(hub.archive.session_tables, (std::vector<std::string>{"sessionLog", "sessions", "sessionHistory"}));
    EXPECT_EQ(hub.archive.current_session_tables, (std::vector<std::string>{"session"}));
    EXPECT_EQ(hub.archive.id_fallback_key, "start");
    EXPECT_EQ(hub.archive.record_depth, 3);
    EXPECT_EQ(hub.importer.fs, fs.get());
    EXPECT_EQ(hub.importer.archive, &hub.archive);
    EXPECT_TRUE(hub.importer.seen.empty());
    EXPECT_FALSE(std::filesystem::exists(s.data_folder));
}

TEST_F(HubCoreTest, SweepRemovesOnlyStaleUnpackFolders) {
    hub::Hub hub(setup());
    temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-1/payload");
    temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-");
    temp.make_dir("tmp/corvane-hub-zip-2024-3-09_07-05-00-1");
    temp.make_dir("tmp/Corvane-hub-zip-2024-03-09_07-05-00-1");
    temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-1x");
    temp.write("tmp/corvane-hub-zip-2024-03-09_07-05-00-2", "a file");
    EXPECT_EQ(hub.sweep_stale_zip_folders(), 1u);
    EXPECT_EQ(
        lw::test::TempFolder::names_in(temp.at("tmp")),
        (std::vector<std::string>{"Corvane-hub-zip-2024-03-09_07-05-00-1", "corvane-hub-zip-2024-03-09_07-05-00-",
                                  "corvane-hub-zip-2024-03-09_07-05-00-1x", "corvane-hub-zip-2024-03-09_07-05-00-2",
                                  "corvane-hub-zip-2024-3-09_07-05-00-1"}));
}

TEST_F(HubCoreTest, SweepSparesTheOpenZipsFolder) {
    hub::Hub hub(setup());
    hub.unpack_folder = temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-12");
    temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-13");
    EXPECT_EQ(hub.sweep_stale_zip_folders(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(hub.unpack_folder));
    EXPECT_FALSE(std::filesystem::exists(temp.at("tmp/corvane-hub-zip-2024-03-09_07-05-00-13")));
}

TEST_F(HubCoreTest, SweepLeavesLinksAndOtherUsersFoldersAlone) {
    hub::Hub hub(setup());
    temp.write("kept/payload/x.toc", "x");
    temp.link(temp.at("kept"), "tmp/corvane-hub-zip-2024-03-09_07-05-00-4");
    EXPECT_EQ(hub.sweep_stale_zip_folders(), 0u);
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::symlink_status(temp.at("tmp/corvane-hub-zip-2024-03-09_07-05-00-4"))));
    EXPECT_TRUE(std::filesystem::exists(temp.at("kept/payload/x.toc")));

    // Only root can give a folder to another user; elsewhere the link case above is the test.
    if (::geteuid() != 0) GTEST_SKIP() << "not root: cannot make a folder of another user";
    const std::string foreign = temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-5");
    ASSERT_EQ(::chown(foreign.c_str(), 54321, 54321), 0);
    EXPECT_EQ(hub.sweep_stale_zip_folders(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(foreign));
}

TEST_F(HubCoreTest, SweepWithoutTemporaryFolderRemovesNothing) {
    hub::HubSetup s = setup();
    s.temp_folder.clear();
    hub::Hub hub(s);
    EXPECT_EQ(hub.sweep_stale_zip_folders(), 0u);
    s.temp_folder = temp.at("missing");
    hub::Hub other(s);
    EXPECT_EQ(other.sweep_stale_zip_folders(), 0u);
}

TEST_F(HubCoreTest, ForgetZipTable) {
    const struct {
        std::string_view folder;  // under the test folder
        bool removed;
    } cases[] = {
        {"tmp/corvane-hub-zip-2024-03-09_07-05-00-1", true},
        // Only inside the temporary folder and with the unpack prefix.
        {"tmp/other-2024", false},
        {"elsewhere/corvane-hub-zip-2024-03-09_07-05-00-1", false},
    };
    for (const auto& c : cases) {
        hub::Hub hub(setup());
        const std::string folder = temp.make_dir(c.folder);
        temp.write(std::string(c.folder) + "/payload/x.toc", "x");
        hub.unpack_folder = folder;
        hub.unpack_counter = 7;
        hub::ZipState zip;
        zip.ready = true;
        zip.text = lw::TextBlock{"ready", {"line"}};
        zip.zip_path = "/z.zip";
        zip.version = "1.3";
        zip.targets.push_back(hub::InstallTarget{});
        zip.release = hub::ReleaseCheck{0, "signed", ""};
        hub.replace_zip_state(zip);
        hub.forget_zip();
        EXPECT_EQ(!std::filesystem::exists(folder), c.removed) << c.folder;
        EXPECT_EQ(hub.unpack_folder, "");
        EXPECT_EQ(hub.unpack_counter, 7);
        EXPECT_EQ(*hub.zip(), hub::ZipState{});
        EXPECT_EQ(hub.zip()->release, (hub::ReleaseCheck{1, "", ""}));
        std::filesystem::remove_all(folder);
    }
}

TEST_F(HubCoreTest, DestructorForgetsTheZip) {
    {
        hub::Hub hub(setup());
        temp.make_dir("tmp/corvane-hub-zip-2024-03-09_07-05-00-3/payload");
        hub.unpack_folder = temp.at("tmp/corvane-hub-zip-2024-03-09_07-05-00-3");
    }
    EXPECT_FALSE(std::filesystem::exists(temp.at("tmp/corvane-hub-zip-2024-03-09_07-05-00-3")));
}

TEST_F(HubCoreTest, GameForFlavorAndAccountSave) {
    saved("_forever_/WTF/Account/ACC1/SavedVariables/Lanternway.lua");
    saved("_forever_/WTF/Account/ACC1/Realm/Char/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/ACC2/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/ACC2/SavedVariables/Lanternway.lua");
    saved("_classic_era_/WTF/Account/ACC3/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    EXPECT_EQ(hub.game_for_flavor(game, lw::Flavor::forever), nullptr) << "nothing before the first scan";
    hub.scan_games();

    const auto record = hub.game_for_flavor(game + "/", lw::Flavor::forever);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flavor_folder, game + "/_forever_");
    EXPECT_NE(hub.game_for_flavor(game, lw::Flavor::classic_era), nullptr);
    EXPECT_EQ(hub.game_for_flavor(temp.at("games"), lw::Flavor::forever), nullptr);

    // Only the earlier name's account file and a per-character file: nothing.
    EXPECT_EQ(hub.account_save(game, "ACC1"), nullptr);
    const auto file = hub.account_save(game, "ACC2");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->legacy);
    EXPECT_EQ(file->scope, 0);
    EXPECT_EQ(file->account, "ACC2");
    // Classic Era accounts never give the note's file.
    EXPECT_EQ(hub.account_save(game, "ACC3"), nullptr);
    EXPECT_EQ(hub.account_save(game, "acc2"), nullptr);
}

TEST_F(HubCoreTest, BackupCopyTable) {
    saved("_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua");
    saved("_classic_era_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    hub.scan_games();
    const auto record = hub.game_for_flavor(game, lw::Flavor::forever);
    ASSERT_NE(record, nullptr);
    const lw::SavedVarsFile file = record->accounts[0].files[0];
    const lw::SavedVarsFile other_flavour = hub.game_for_flavor(game, lw::Flavor::classic_era)->accounts[0].files[0];

    const std::string good = "snap-2024-03-09_07-05-00";
    const std::string copy = lw::backup_copy_path(hub.setup.backups_folder + "/" + good, file);
    temp.write(copy.substr(temp.path().size() + 1), kSaved);
    temp.make_dir("backups/sv-2024-03-09_07-05-00_1234567");
    temp.make_dir("backups/sv-2024-03-09_07-05-01");

    const struct {
        std::string name;
        const lw::SavedVarsFile* file;
        bool with_record;
        int code;
    } cases[] = {
        {good, &file, true, 0},
        {"..", &file, true, 3},
        {"snap-x", &file, true, 3},
        {"sv-2024-03-09_07-05-00_1234567", &file, true, 3},
        {"snap-2024-03-09_07-05-59", &file, true, 3},  // no such folder
        {"sv-2024-03-09_07-05-01", &file, true, 3},    // a folder without the copy
        {good, &other_flavour, true, 4},
        {good, &file, false, 4},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(hub.backup_copy(c.with_record ? record.get() : nullptr, c.name, *c.file, out), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(out, copy);
        }
    }
    lw::SavedVarsFile broken = file;
    broken.account = "a/b";
    std::string out;
    EXPECT_EQ(hub.backup_copy(record.get(), good, broken, out), 4);

    hub::HubSetup no_backups = setup();
    no_backups.backups_folder.clear();
    hub::Hub without(no_backups);
    EXPECT_EQ(without.backup_copy(record.get(), good, file, out), 2);
}

TEST_F(HubCoreTest, AuctionInputs) {
    saved("_classic_era_/WTF/Account/A/EraRealm/Era/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/A/Realm One/Alpha/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/A/Realm One/Beta/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/A/Realm One/Name-OtherRealm/SavedVariables/CorvaneSuite.lua");
    saved("_forever_/WTF/Account/B/4711/Gamma/SavedVariables/CorvaneSuite.lua");
    hub::Hub hub(setup());
    EXPECT_EQ(hub.auction_inputs(), hub::AuctionInputs{});
    hub.scan_games();
    const hub::AuctionInputs inputs = hub.auction_inputs();
    EXPECT_EQ(inputs.installs, (std::vector<lw::WowFlavor>{{lw::Flavor::classic_era, game + "/_classic_era_"},
                                                           {lw::Flavor::forever, game + "/_forever_"}}));
    EXPECT_EQ(inputs.realms, (std::vector<std::string>{"Realm One", "OtherRealm"}));
}

TEST(HubCore, RealmOfNameTable) {
    const struct {
        std::string_view name, realm, expected;
    } cases[] = {
        {"Name-OtherRealm", "Realm", "OtherRealm"},
        {"Name-Other-Realm", "Realm", "Other-Realm"},
        {"Name", "Realm", "Realm"},
        {"-Name", "Realm", "Realm"},
        {"Name-", "Realm", "Realm"},
        {"-", "Realm", "Realm"},
        {"-A-B", "Realm", "A-B"},
        {"Name", "", ""},
        {"Name", "12345", ""},
        {"Name", "1a", "1a"},
        {"A-B", "", "B"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lw::realm_of_name(c.name, c.realm), c.expected) << c.name << "|" << c.realm;
}

TEST(HubCore, FlavorNameAndSameFolder) {
    EXPECT_EQ(hub::Hub::flavor_name(0), "Classic Era");
    EXPECT_EQ(hub::Hub::flavor_name(1), "WoW Forever");
    EXPECT_EQ(hub::Hub::flavor_name(2), "WoW Forever");
    EXPECT_EQ(hub::Hub::flavor_name(-1), "WoW Forever");
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"C:/Games/WoW", "C:/Games/WoW/", true},
        {"C:/Games/WoW", "C:/Games/WoW", true},
        {"C:/Games/WoW", "c:/games/wow", false},
        {"C:/Games/WoW", "C:/Games/WoW2", false},
        {"", "/", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub::Hub::same_folder(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST_F(HubCoreTest, JournalNeedsTheDataFolder) {
    hub::Hub hub(setup());
    EXPECT_TRUE(hub.journal_entries().empty());
    EXPECT_TRUE(hub.add_journal("install", "ok", "Corvane Zovor 1.3 was installed."));
    const auto entries = hub.journal_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0],
              (lw::JournalEntry{"2026-01-02_03-04-05", "install", "ok", "Corvane Zovor 1.3 was installed."}));

    hub::HubSetup s = setup();
    s.data_folder.clear();
    hub::Hub without(s);
    EXPECT_FALSE(without.add_journal("install", "ok", "x"));
    EXPECT_TRUE(without.journal_entries().empty());
}

TEST_F(HubCoreTest, ArchiveNeedsTheDataFolder) {
    hub::HubSetup s = setup();
    s.data_folder.clear();
    hub::Hub hub(s);
    const hub::ArchiveView view = hub.archive_view();
    EXPECT_FALSE(view.ok);
    EXPECT_EQ(view.text.headline, "Corvane Hub's own folder could not be found, so there is no archive to show.");
    const hub::ArchiveLookOutcome look = hub.refresh_archive();
    EXPECT_FALSE(look.ok);
    EXPECT_EQ(look.text.headline, "Corvane Hub's own folder could not be found, so the archive cannot be kept.");
}

TEST_F(HubCoreTest, LookAgainReadsTheLastScanAndWritesTheJournal) {
    saved("_forever_/WTF/Account/ACC/Realm/Char/SavedVariables/CorvaneSuite.lua");
    temp.write("games/World of Warcraft/_forever_/WTF/Account/ACC/Realm/Char/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteCharDB = { deathLog = { { id = \"d1\", zone = \"Elwynn\" } } }\n");
    hub::Hub hub(setup());
    hub.scan_games();
    const hub::ArchiveLookOutcome look = hub.refresh_archive();
    EXPECT_TRUE(look.ok) << look.text.headline;
    EXPECT_EQ(look.deaths_added, 1);
    const auto entries = hub.journal_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, "import");
    EXPECT_TRUE(hub.archive_view().ok);
}

TEST_F(HubCoreTest, WowRunningAsksTheGameProcess) {
    hub::Hub hub(setup());
    EXPECT_FALSE(hub.wow_running(game));
    wow.run_from(1);
    EXPECT_TRUE(hub.wow_running(game));
    EXPECT_EQ(wow.calls(), 2);
}

TEST_F(HubCoreTest, SavedFileWriterIsMadeOnceWithTheSetUp) {
    hub::Hub hub(setup());
    lw::SavedFileWriter* writer = hub.saved_file_writer();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(hub.saved_file_writer(), writer);
    EXPECT_EQ(writer->fs, fs.get());
    EXPECT_EQ(writer->wow, &wow);
    EXPECT_EQ(writer->clock, &clock);
    EXPECT_EQ(writer->backups_folder, hub.setup.backups_folder);
    EXPECT_EQ(writer->keep, 5);
    EXPECT_TRUE(writer->first_backups.empty());
}

}  // namespace
