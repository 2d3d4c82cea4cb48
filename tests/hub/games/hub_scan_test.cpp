/*
 * Checks how a Hub finds game folders, describes their installs and characters, and hands the
 * result out as shared snapshots. The fixture lays out three game folders on disk, two within
 * reach of the search roots and one that must be chosen. Each scan, or an accepted choice of
 * folder, replaces the current scan, while holders of an older one keep it unchanged. An open zip
 * gets its install targets planned anew with each scan. The last test runs scans inside a job and
 * checks that the launching thread sees their result only once the completion has run.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/games/game_scan.h"
#include "hub/hub.h"
#include "hub/jobs/job_runner.h"
#include "hub/jobs/jobs.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace {

using hub::GameRecord;
using hub::GameScan;

// An empty table is enough: the scan expectations rest on which files exist and where, not on what
// they hold.
constexpr std::string_view kSaved = "CorvaneSuiteDB = {}\n";

std::string toc(std::string_view version, bool stand_in = false) {
    std::string text = "## Interface: 16001\r\n## Version: " + std::string(version) + "\r\n";
    return stand_in ? text + "## X-Corvane-StandIn: 1\r\n" : text;
}

// A home with two game folders, found through two different search roots, and a third game
// folder that only a chosen folder reaches. Every root points into the test's own folder.
class HubScanTest : public ::testing::Test {
protected:
    // The members declared further down are already built when this body runs, so temp can be used
    // here. The layout adds up to 3 game versions and 6 characters: 2 and 3 characters in game A,
    // 1 in game B. Two of the installs need attention.
    HubScanTest() {
        game_a = temp.make_dir("direct/World of Warcraft");
        game_b = temp.make_dir("volumes/disk1/Games/World of Warcraft");
        game_c = temp.make_dir("elsewhere/World of Warcraft");

        // Game A, Classic Era: installed in one version; one account with two characters, one of
        // them with files of both names.
        suite(game_a + "/_classic_era_", "1.2.0");
        account_file(game_a + "/_classic_era_", "ACC1", false);
        character_file(game_a + "/_classic_era_", "ACC1", "Realm1", "Alpha", false);
        // The second file for Alpha, under the other name, must not make a second character.
        character_file(game_a + "/_classic_era_", "ACC1", "Realm1", "Alpha", true);
        character_file(game_a + "/_classic_era_", "ACC1", "Realm1", "Beta", false);
        // Game A, WoW Forever: only the stand-in, so partly installed.
        write(game_a + "/_forever_/Interface/AddOns/Lanternway/Lanternway.toc", toc("1.2.0", true));
        character_file(game_a + "/_forever_", "ACC1", "Realm1", "Alpha", false);
        character_file(game_a + "/_forever_", "ACC1", "Realm2", "Alpha", false);
        character_file(game_a + "/_forever_", "ACC2", "Realm1", "Alpha", false);
        account_file(game_a + "/_forever_", "ACC3", false);
        account_file(game_a + "/_forever_", "ACC3", true);
        // A flavour folder of another game version is left alone.
        temp.make_dir("direct/World of Warcraft/_ptr_/Interface/AddOns");

        // Game B, WoW Forever only: parts of different versions.
        suite(game_b + "/_forever_", "1.2.0");
        // Written after suite(), so that this part ends up at 1.1.0 beside the others at 1.2.0.
        write(game_b + "/_forever_/Interface/AddOns/CorvaneSuite_Plans/CorvaneSuite_Plans.toc", toc("1.1.0"));
        character_file(game_b + "/_forever_", "ACC9", "12345", "Gamma-Other", false);

        // Game C: nothing of the suite.
        temp.make_dir("elsewhere/World of Warcraft/_forever_/Interface/AddOns");
    }

    // temp.write takes a path relative to the temporary folder, so the folder's own path and the
    // slash after it are cut off. The full path must therefore lie inside temp.
    void write(const std::string& full, std::string_view bytes) const {
        temp.write(full.substr(temp.path().size() + 1), bytes);
    }
    void suite(const std::string& flavour, std::string_view version) const {
        for (const std::string& name : lw::suite_addon_folders())
            write(flavour + "/Interface/AddOns/" + name + "/" + name + ".toc", toc(version, name == "Lanternway"));
    }
    // legacy picks the file name: Lanternway.lua when true, CorvaneSuite.lua otherwise. A
    // character's files use the same two names, two folders deeper, under realm and name.
    void account_file(const std::string& flavour, std::string_view account, bool legacy) const {
        write(flavour + "/WTF/Account/" + std::string(account) + "/SavedVariables/" +
                  (legacy ? "Lanternway.lua" : "CorvaneSuite.lua"),
              kSaved);
    }
    void character_file(const std::string& flavour, std::string_view account, std::string_view realm,
                        std::string_view name, bool legacy) const {
        write(flavour + "/WTF/Account/" + std::string(account) + "/" + std::string(realm) + "/" + std::string(name) +
                  "/SavedVariables/" + (legacy ? "Lanternway.lua" : "CorvaneSuite.lua"),
              kSaved);
    }

    // The setup holds bare pointers to the fixture's members, so a Hub built from it must not
    // outlive the test. Both roots lie in the temporary folder, which keeps real game installs on
    // the machine out of the results.
    hub::HubSetup setup() const {
        hub::HubSetup s;
        s.fs = fs.get();
        s.wow = &wow;
        s.clock = &clock;
        s.direct_root = temp.at("direct");
        s.volumes_root = temp.at("volumes");
        return s;
    }

    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    // Mutable because setup() is const and yet hands out plain pointers to these two.
    mutable lw::test::FakeWowProcess wow;
    mutable lw::test::FixedClock clock;
    std::string game_a, game_b, game_c;
};

// Flattens accounts and characters into "account:label" in scan order, so that one comparison
// checks grouping, order and labels together.
std::vector<std::string> labels(const GameRecord& record) {
    std::vector<std::string> out;
    for (const hub::GameAccount& account : record.accounts) {
        for (const hub::GameCharacter& character : account.characters)
            out.push_back(account.name + ":" + character.label);
    }
    return out;
}

TEST_F(HubScanTest, TwoGameFoldersWithAccountsAndCharacters) {
    hub::Hub hub(setup());
    // Before the first scan there is already an empty scan object to read, never a null pointer.
    EXPECT_TRUE(hub.scan()->games.empty());
    EXPECT_EQ(hub.scan()->summary, "");

    const std::shared_ptr<const GameScan> scan = hub.scan_games();
    // Compares pointers: the scan returned is the very object the Hub now holds.
    EXPECT_EQ(scan, hub.scan());
    EXPECT_EQ(scan->summary,
              "Found 3 game versions and 6 characters with Corvane Zovor data. 2 installs need attention.");
    ASSERT_EQ(scan->games.size(), 2u);
    // The folder from the direct root comes before the one from the volumes root.
    EXPECT_EQ(scan->games[0].path, game_a);
    EXPECT_EQ(scan->games[1].path, game_b);

    // Game A: Classic Era before WoW Forever; the third flavour folder gives no record.
    ASSERT_EQ(scan->games[0].records.size(), 2u);
    // The references below point into the scan, which the shared pointer above keeps alive for the
    // whole test.
    const GameRecord& era = scan->games[0].records[0];
    EXPECT_EQ(era.flavor, lw::Flavor::classic_era);
    EXPECT_EQ(era.flavor_folder, game_a + "/_classic_era_");
    EXPECT_EQ(era.game_folder, game_a);
    EXPECT_EQ(era.flavor_name, "Classic Era");
    EXPECT_EQ(era.install_state, lw::suite_installed);
    EXPECT_EQ(era.installed_version, "1.2.0");
    EXPECT_TRUE(era.addons_folder_found);
    EXPECT_FALSE(era.old_addon_found);
    EXPECT_EQ(era.addons.size(), 5u);
    EXPECT_EQ(era.state_text.headline, "Corvane Zovor 1.2.0 is installed.");
    EXPECT_FALSE(era.needs_attention);
    EXPECT_EQ(era.character_count, 2);
    ASSERT_EQ(era.accounts.size(), 1u);
    EXPECT_EQ(era.accounts[0].files.size(), 1u);
    ASSERT_EQ(era.accounts[0].characters.size(), 2u);
    const hub::GameCharacter& alpha = era.accounts[0].characters[0];
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.realm, "Realm1");
    EXPECT_EQ(alpha.label, "Alpha (Realm1)");
    EXPECT_EQ(alpha.shown_realm, "Realm1");
    // Both files belong to one character, with the current name listed before the legacy one.
    ASSERT_EQ(alpha.files.size(), 2u);
    EXPECT_FALSE(alpha.files[0].legacy);
    EXPECT_TRUE(alpha.files[1].legacy);

    const GameRecord& forever = scan->games[0].records[1];
    EXPECT_EQ(forever.flavor, lw::Flavor::forever);
    EXPECT_EQ(forever.flavor_name, "WoW Forever");
    EXPECT_EQ(forever.install_state, lw::suite_partly_installed);
    EXPECT_EQ(forever.state_text.headline, "Corvane Zovor is only partly installed.");
    EXPECT_TRUE(forever.needs_attention);
    // The same name on two realms counts twice, and on one realm in two accounts twice too; an
    // account with only account-wide files is listed without characters.
    EXPECT_EQ(forever.character_count, 3);
    EXPECT_EQ(labels(forever),
              (std::vector<std::string>{"ACC1:Alpha (Realm1)", "ACC1:Alpha (Realm2)", "ACC2:Alpha (Realm1)"}));
    ASSERT_EQ(forever.accounts.size(), 3u);
    EXPECT_EQ(forever.accounts[2].name, "ACC3");
    EXPECT_EQ(forever.accounts[2].files.size(), 2u);
    EXPECT_TRUE(forever.accounts[2].characters.empty());

    // Game B: WoW Forever alone, different versions.
    ASSERT_EQ(scan->games[1].records.size(), 1u);
    const GameRecord& b = scan->games[1].records[0];
    EXPECT_EQ(b.install_state, lw::suite_mixed_versions);
    EXPECT_TRUE(b.needs_attention);
    ASSERT_EQ(b.character_count, 1);
    // A name that already has a hyphen is its own label, and the realm folder 12345 is not shown.
    EXPECT_EQ(b.accounts[0].characters[0].label, "Gamma-Other");
    EXPECT_EQ(b.accounts[0].characters[0].shown_realm, "");
}

TEST_F(HubScanTest, NothingFoundSummary) {
    hub::HubSetup s = setup();
    // Both roots lead to the same folder, which exists but is empty, so the search has somewhere
    // to look and finds nothing.
    s.direct_root = temp.make_dir("empty");
    s.volumes_root = temp.at("empty");
    hub::Hub hub(s);
    const auto scan = hub.scan_games();
    EXPECT_TRUE(scan->games.empty());
    EXPECT_EQ(
        scan->summary,
        "World of Warcraft (Classic Era or WoW Forever) was not found on this computer. Use \"Choose the World of "
        "Warcraft folder\" to point Corvane Hub at it.");
}

// Each count picks its own singular or plural. The attention sentence is left out at 0, written
// with the word "One" at 1 and with digits from 2 on.
TEST(HubScan, SummaryTable) {
    const struct {
        std::int64_t versions, characters, attention;
        std::string_view text;
    } cases[] = {
        {1, 0, 0, "Found 1 game version and 0 characters with Corvane Zovor data."},
        {2, 1, 1, "Found 2 game versions and 1 character with Corvane Zovor data. One install needs attention."},
        {4, 12, 3, "Found 4 game versions and 12 characters with Corvane Zovor data. 3 installs need attention."},
        {1, 2, 0, "Found 1 game version and 2 characters with Corvane Zovor data."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub::game_scan_summary(c.versions, c.characters, c.attention), c.text);
}

TEST(HubScan, TheInstallOfAGameFolderInTheScan) {
    GameScan scan;
    hub::GameFolder both{"/games/World of Warcraft", {}};
    both.records.resize(2);
    both.records[0].flavor = lw::Flavor::classic_era;
    both.records[0].flavor_folder = "/games/World of Warcraft/_classic_era_";
    both.records[1].flavor = lw::Flavor::forever;
    both.records[1].flavor_folder = "/games/World of Warcraft/_forever_";
    // The first folder is in the scan but has no records, for the last check below.
    scan.games = {hub::GameFolder{"/other/World of Warcraft", {}}, both};

    const lw::WowInstall found = hub::install_at(scan, "/games/World of Warcraft");
    EXPECT_EQ(found.folder, "/games/World of Warcraft");
    ASSERT_EQ(found.flavours.size(), 2u);
    EXPECT_EQ(found.flavours[0].flavor, lw::Flavor::classic_era);
    EXPECT_EQ(found.flavours[0].folder, "/games/World of Warcraft/_classic_era_");
    EXPECT_EQ(found.flavours[1].flavor, lw::Flavor::forever);
    EXPECT_EQ(found.flavours[1].folder, "/games/World of Warcraft/_forever_");
    EXPECT_EQ(hub::install_of(both).flavours.size(), 2u);

    // A folder the scan no longer holds gives nothing to send into.
    const lw::WowInstall gone = hub::install_at(scan, "/gone/World of Warcraft");
    EXPECT_EQ(gone.folder, "/gone/World of Warcraft");
    EXPECT_TRUE(gone.flavours.empty());
    // A folder that is known but has no records gives the same empty list as one that is gone, so
    // the list alone does not tell the two apart.
    EXPECT_TRUE(hub::install_at(scan, "/other/World of Warcraft").flavours.empty());
}

// One flavour folder alone makes a game folder. It has no suite, and the summary shows that an
// install without the suite is not counted as needing attention.
TEST_F(HubScanTest, OnlyClassicEraGivesOneRecord) {
    // Declared before the Hub so that the folder is removed only after the Hub is gone.
    lw::test::TempFolder other;
    other.make_dir("d/World of Warcraft/_classic_era_");
    hub::HubSetup s = setup();
    s.direct_root = other.at("d");
    s.volumes_root.clear();
    hub::Hub hub(s);
    const auto scan = hub.scan_games();
    ASSERT_EQ(scan->games.size(), 1u);
    ASSERT_EQ(scan->games[0].records.size(), 1u);
    EXPECT_EQ(scan->games[0].records[0].flavor, lw::Flavor::classic_era);
    EXPECT_EQ(scan->summary, "Found 1 game version and 0 characters with Corvane Zovor data.");
}

TEST_F(HubScanTest, ChoosingAFlavourFolderAddsItsGameFolder) {
    hub::Hub hub(setup());
    // The choice names the flavour folder, but its parent is what gets stored. No scan_games call
    // is needed, since an accepted choice scans by itself.
    const hub::FolderChoice choice = hub.choose_game_folder(game_c + "/_forever_");
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.message, "Using " + game_c + ".");
    EXPECT_EQ(hub.chosen_game_folder(), game_c);
    ASSERT_EQ(hub.scan()->games.size(), 3u);
    EXPECT_EQ(hub.scan()->games[2].path, game_c);
    // Game C adds one version to the 3 found by search. It has no characters and no suite, so the
    // other two numbers stay at 6 and 2.
    EXPECT_EQ(hub.scan()->summary,
              "Found 4 game versions and 6 characters with Corvane Zovor data. 2 installs need attention.");

    // An empty path takes the choice back and scans again, so game C drops out at once.
    const hub::FolderChoice back = hub.choose_game_folder("");
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.message, "Corvane Hub looks in the usual places again.");
    EXPECT_EQ(hub.chosen_game_folder(), "");
    EXPECT_EQ(hub.scan()->games.size(), 2u);
}

TEST_F(HubScanTest, ChoosingAFolderTheSearchFindsAddsNoSecondEntry) {
    hub::Hub hub(setup());
    // The trailing slash must not make this a different folder: the path is matched with the one
    // the search finds, and the list stays at two.
    EXPECT_TRUE(hub.choose_game_folder(game_a + "/").ok);
    ASSERT_EQ(hub.scan()->games.size(), 2u);
    EXPECT_EQ(hub.scan()->games[0].path, game_a);
    // Going back keeps a folder the search finds on its own.
    EXPECT_TRUE(hub.choose_game_folder("").ok);
    EXPECT_EQ(hub.scan()->games.size(), 2u);
}

TEST_F(HubScanTest, RefusedChoiceChangesNothing) {
    hub::Hub hub(setup());
    const auto before = hub.scan_games();
    const hub::FolderChoice choice = hub.choose_game_folder(temp.make_dir("not a game"));
    EXPECT_FALSE(choice.ok);
    EXPECT_EQ(choice.message,
              "No Classic Era or WoW Forever was found in that folder. Choose the folder named \"World of Warcraft\" "
              "(the one that holds _classic_era_ or _forever_).");
    EXPECT_EQ(hub.chosen_game_folder(), "");
    // The same pointer as before shows that a refused choice does not even start a new scan.
    EXPECT_EQ(hub.scan(), before);
}

TEST_F(HubScanTest, HeldScanStaysAsItWasWhenReplaced) {
    hub::Hub hub(setup());
    const auto first = hub.scan_games();
    const auto record = hub.game_for_flavor(game_b, lw::Flavor::forever);
    ASSERT_NE(record, nullptr);
    // The disk changes under a scan that is still held. The first scan must go on listing both
    // folders, while the next one finds only game A.
    std::filesystem::remove_all(game_b);
    const auto second = hub.scan_games();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->games.size(), 2u);
    EXPECT_EQ(second->games.size(), 1u);
    // A record handed out keeps its own scan alive.
    EXPECT_EQ(record->game_folder, game_b);
    EXPECT_EQ(hub.game_for_flavor(game_b, lw::Flavor::forever), nullptr);
}

TEST_F(HubScanTest, OpenZipPlansTargetsOnEveryScan) {
    // The zip state is set before the first scan, and that scan fills in the targets: one for each
    // record, in scan order, two for game A and one for game B.
    hub::Hub hub(setup());
    hub::ZipState zip;
    zip.ready = true;
    zip.version = "1.3";
    hub.replace_zip_state(zip);
    hub.scan_games();
    const auto targets = hub.zip()->targets;
    ASSERT_EQ(targets.size(), 3u);
    // The action follows from the install state: a complete older copy is updated, a partly
    // installed one repaired.
    EXPECT_EQ(targets[0], (hub::InstallTarget{game_a, lw::Flavor::classic_era, "Classic Era",
                                              "Corvane Zovor 1.2.0 is installed.", "Update 1.2.0 to 1.3."}));
    EXPECT_EQ(targets[1].action_label, "Repair: install 1.3 over the partly installed copy.");
    EXPECT_EQ(targets[1].state_text, "Corvane Zovor is only partly installed.");
    EXPECT_EQ(targets[2].game_folder, game_b);

    // Without an open zip a scan leaves the targets alone.
    hub.forget_zip();
    hub.scan_games();
    EXPECT_TRUE(hub.zip()->targets.empty());
}

// The window reads the scan on its own thread while a job body scans again on the worker: the
// window sees the scan from before the job until the job has completed, then the job's scan.
TEST_F(HubScanTest, WindowSeesTheJobsScanOnlyAfterTheJobCompleted) {
    hub::Hub hub(setup());
    hub::ZipState zip;
    zip.ready = true;
    zip.version = "1.3";
    hub.replace_zip_state(zip);
    const auto before = hub.scan_games();
    // Held so that the loop below can compare pointers: an equal pointer means that no new zip
    // state was put in place, not merely one with equal contents.
    const auto zip_before = hub.zip();
    ASSERT_EQ(zip_before->targets.size(), 3u);
    // The mutex, the condition variable and the queue come before the runner, so they are still
    // there while the runner is being destroyed.
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    // The runner hands over finished work through this function, which only queues it. Nothing
    // takes effect until the test, playing the window, runs the completion itself.
    hub::JobRunner runner([&](std::function<void()> completion) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(completion));
        posted.notify_all();
    });
    // A copy for the job to capture by value, so that the worker does not read the fixture's
    // string.
    const std::string removed = game_b;
    std::size_t job_saw = 0;
    std::size_t callback_saw = 0;
    ASSERT_TRUE(hub::launch_hub_job<std::size_t>(
        runner, hub,
        [removed](hub::Hub& h) {
            std::filesystem::remove_all(removed);
            std::size_t games = 0;
            // Twenty scans stretch the body out, so that the reads on the test thread overlap with
            // it. Each must give one game, now that game B has been removed.
            for (int i = 0; i < 20; ++i)
                games = h.scan_games()->games.size();
            // The body itself reads what it scanned.
            return h.scan()->games.size() == games && h.game_for_flavor(removed, lw::Flavor::forever) == nullptr ? games
                                                                                                                 : 99;
        },
        [&](std::size_t games) {
            // This part runs inside the completion on the test thread, so the two results need no
            // lock.
            job_saw = games;
            callback_saw = hub.scan()->games.size();
        }));
    std::size_t reads = 0;
    while (true) {
        {
            // The lock covers only the look at the queue. The reads below run without it, at the
            // same time as the job's scans.
            std::lock_guard<std::mutex> lock(mutex);
            if (!queue.empty()) break;
        }
        // The folder of game B may already be gone from the disk here, yet the window must still
        // see the old scan, its 3 installs and the old zip state.
        ASSERT_EQ(hub.scan(), before);
        ASSERT_EQ(hub.auction_inputs().installs.size(), 3u);
        ASSERT_NE(hub.game_for_flavor(game_b, lw::Flavor::forever), nullptr);
        ASSERT_EQ(hub.zip(), zip_before);
        ++reads;
    }
    EXPECT_EQ(hub.scan(), before) << "the job has ended, but its completion has not run yet";
    std::unique_lock<std::mutex> lock(mutex);
    // Taken out of the queue and run after the unlock, because the posting function takes the same
    // mutex and would block if the completion led to another post.
    auto completion = std::move(queue.front());
    queue.pop_front();
    lock.unlock();
    completion();
    EXPECT_EQ(job_saw, 1u);
    // The callback already sees the new scan, so the job's result is put in place before the
    // callback runs.
    EXPECT_EQ(callback_saw, 1u);
    EXPECT_EQ(hub.scan()->games.size(), 1u);
    // Two targets remain, both for game A, and they arrive together with the scan they were
    // planned from.
    EXPECT_EQ(hub.zip()->targets.size(), 2u) << "the targets the job planned for its scan";
    // Without at least one read before the completion was queued, the checks in the loop would
    // have shown nothing.
    EXPECT_GT(reads, 0u);
}

}  // namespace
