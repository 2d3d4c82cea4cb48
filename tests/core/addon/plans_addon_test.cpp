/*
 * Tests the writer that creates and repairs the plans add-on folder shared by plan sending and the
 * price data. write_plans_addon is run on temporary game folders, and the tests check its codes,
 * its optional outputs and the files it leaves: TOC files are brought back to the current text,
 * while data files are made only when missing. FaultyFileSystem supplies operation counts and
 * failures at chosen steps. The last test runs two writers at once and uses a checking file system
 * to show that PlansAddonGuard keeps their sequences apart.
 */
#include "core/addon/plans_addon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/addon/plan_send.h"
#include "core/base/paths.h"
#include "tests/core/addon/addon_fixtures.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

using test::addon_fixture;

// In the order plans_toc_files returns them, because TocTextsAndKeys compares by position.
const std::vector<std::string> toc_names = {"CorvaneSuite_Plans.toc", "CorvaneSuite_Plans_Camelot.toc",
                                            "CorvaneSuite_Plans_Forever.toc"};
// The complete folder, sorted as names_in lists it; the vectors are compared whole, so a missing,
// extra or temporary file fails the test.
const std::vector<std::string> all_names = {"CorvaneSuite_Plans.toc",
                                            "CorvaneSuite_Plans_Camelot.toc",
                                            "CorvaneSuite_Plans_Forever.toc",
                                            "Plans.lua",
                                            "Prices.lua",
                                            "Tickets.lua"};

// A game install with both flavour folders and their add-on folders.
struct Game {
    // Has to stay first: the two flavours below call temp.make_dir while they are being
    // initialized.
    TempFolder temp;
    WowFlavor era{Flavor::classic_era, temp.make_dir("World of Warcraft/_classic_era_")};
    WowFlavor forever{Flavor::forever, temp.make_dir("World of Warcraft/_forever_")};
    // The add-on folder itself is not made, so each test starts with nothing installed and the
    // writer has to create it.
    Game() {
        temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns");
        temp.make_dir("World of Warcraft/_forever_/Interface/AddOns");
    }
    std::string addon(const WowFlavor& flavour) const {
        return flavour.folder + "/Interface/AddOns/CorvaneSuite_Plans";
    }
};

TEST(AddonPlansAddon, TocTextsAndKeys) {
    const auto tocs = plans_toc_files();
    ASSERT_EQ(tocs.size(), 3u);
    for (std::size_t i = 0; i < tocs.size(); ++i) {
        EXPECT_EQ(tocs[i].first, toc_names[i]);
        EXPECT_EQ(tocs[i].second, addon_fixture(toc_names[i])) << toc_names[i];
    }
    EXPECT_STREQ(flavor_key(Flavor::classic_era), "era");
    EXPECT_STREQ(flavor_key(Flavor::forever), "forever");
    // A value outside the enum still gets a usable key and falls back to the one for WoW Forever.
    EXPECT_STREQ(flavor_key(static_cast<Flavor>(7)), "forever");
}

TEST(AddonPlansAddon, RefusedFoldersAreNotTouched) {
    Game game;
    // Stands beside the _classic_era_ that Game made. Since the exact spelling exists, this one is
    // refused below as not being the game's folder.
    game.temp.make_dir("World of Warcraft/_Classic_Era_");
    game.temp.make_dir("Other/_forever_");
    struct Case {
        WowFlavor flavour;
        int code;
        const char* message;
    };
    // Code 2 covers a folder that does not fit its flavour: the wrong name, another spelling next
    // to the exact one, or an empty path. Code 3 means that the name fits but Interface/AddOns is
    // missing.
    const std::vector<Case> cases = {
        {{Flavor::forever, game.era.folder}, 2, "that is not a Classic Era or WoW Forever game folder"},
        {{Flavor::classic_era, game.temp.at("World of Warcraft/_Classic_Era_")},
         2,
         "that is not a Classic Era or WoW Forever game folder"},
        {{Flavor::classic_era, ""}, 2, "that is not a Classic Era or WoW Forever game folder"},
        {{Flavor::forever, game.temp.at("Other/_forever_")}, 3, "that game folder has no Interface/AddOns folder"},
    };
    for (const Case& c : cases) {
        FaultyFileSystem fs;
        // A marker value: if it is still there after the call, a refusal leaves the folder output
        // alone. The message output, in contrast, is filled in.
        std::string folder = "unset";
        std::string message;
        EXPECT_EQ(write_plans_addon(fs, c.flavour, true, true, &folder, &message), c.code) << c.flavour.folder;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(folder, "unset");
        // Reads are counted too, so the refusal has to come before the writer even looks at the
        // add-on's files.
        EXPECT_EQ(fs.calls(FsOp::make_dirs) + fs.calls(FsOp::write_new_file) + fs.calls(FsOp::read_prefix), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(game.temp.at("Other/_forever_/Interface")));
}

TEST(AddonPlansAddon, MakesWhatIsMissingAndThenWritesNothing) {
    Game game;
    FaultyFileSystem fs;
    std::string folder;
    // Checks that a successful call leaves the message as it was, so callers must look at the
    // returned code and not at whether the text is empty.
    std::string message = "untouched";
    ASSERT_EQ(write_plans_addon(fs, game.era, true, true, &folder, &message), 0);
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(folder, game.addon(game.era));
    EXPECT_EQ(TempFolder::names_in(folder), all_names);
    for (const std::string& toc : toc_names)
        EXPECT_EQ(TempFolder::read(folder + "/" + toc), addon_fixture(toc));
    EXPECT_EQ(TempFolder::read(folder + "/Plans.lua"), addon_fixture("Plans-empty.lua"));
    EXPECT_EQ(TempFolder::read(folder + "/Tickets.lua"), addon_fixture("Tickets-empty.lua"));
    EXPECT_EQ(TempFolder::read(folder + "/Prices.lua"), addon_fixture("Prices-empty.lua"));

    FaultyFileSystem again;
    // Both outputs are optional and may be null.
    ASSERT_EQ(write_plans_addon(again, game.era, true, true, nullptr, nullptr), 0);
    EXPECT_EQ(again.calls(FsOp::write_new_file) + again.calls(FsOp::write_file) + again.calls(FsOp::rename), 0);
    // The TOC files are compared through the capped read only.
    EXPECT_EQ(again.calls(FsOp::read_prefix), 3);
    EXPECT_EQ(again.calls(FsOp::read_text), 0);

    // Changed TOC files get the current text back; data files that exist are never touched,
    // even one that cannot be read as Lua.
    game.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/CorvaneSuite_Plans.toc",
                    "## Interface: 16001, 16003\r\n");
    // The Forever TOC with just its carriage returns removed. The words are the same, yet it must
    // count as changed, because the comparison is byte for byte.
    std::string lf_only = addon_fixture("CorvaneSuite_Plans_Forever.toc");
    std::erase(lf_only, '\r');
    game.temp.write(
        "World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/CorvaneSuite_Plans_Forever.toc", lf_only);
    game.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua",
                    "CorvaneSuitePlans = {");
    FaultyFileSystem third;
    ASSERT_EQ(write_plans_addon(third, game.era, true, true, nullptr, nullptr), 0);
    // One rename for the shortened TOC and one for the TOC with other line ends. The Camelot TOC
    // was not altered and is not written again.
    EXPECT_EQ(third.calls(FsOp::rename), 2);
    for (const std::string& toc : toc_names)
        EXPECT_EQ(TempFolder::read(folder + "/" + toc), addon_fixture(toc));
    EXPECT_EQ(TempFolder::read(folder + "/Plans.lua"), "CorvaneSuitePlans = {");
    EXPECT_EQ(TempFolder::names_in(folder), all_names);
}

TEST(AddonPlansAddon, MakesOnlyTheDataFilesAskedFor) {
    Game game;
    FaultyFileSystem fs;
    // With both flags off, Plans.lua and Tickets.lua are left out. Prices.lua has no flag and is
    // made all the same, as are the TOC files.
    ASSERT_EQ(write_plans_addon(fs, game.forever, false, false, nullptr, nullptr), 0);
    const std::vector<std::string> expected = {"CorvaneSuite_Plans.toc", "CorvaneSuite_Plans_Camelot.toc",
                                               "CorvaneSuite_Plans_Forever.toc", "Prices.lua"};
    EXPECT_EQ(TempFolder::names_in(game.addon(game.forever)), expected);
}

TEST(AddonPlansAddon, FailuresStopAtTheFailingStep) {
    {
        Game game;
        FaultyFileSystem fs;
        // Fails the second file in the writing order. The first TOC is already in place and stays,
        // and nothing after the failed file is attempted, so the folder ends up with one file.
        fs.fail_nth(FsOp::rename, 1, "CorvaneSuite_Plans_Camelot.toc");
        std::string message;
        EXPECT_EQ(write_plans_addon(fs, game.era, true, true, nullptr, &message), 5);
        EXPECT_EQ(message, "a file of the plans add-on could not be written: CorvaneSuite_Plans_Camelot.toc");
        EXPECT_EQ(TempFolder::names_in(game.addon(game.era)), std::vector<std::string>{"CorvaneSuite_Plans.toc"});
    }
    {
        Game game;
        FaultyFileSystem fs;
        fs.fail_nth(FsOp::make_dirs, 1);
        std::string folder;
        std::string message;
        EXPECT_EQ(write_plans_addon(fs, game.era, true, true, &folder, &message), 5);
        EXPECT_EQ(message, "the plans add-on folder could not be made");
        EXPECT_EQ(folder, game.addon(game.era));  // named even though it could not be made
    }
    {
        // A folder where a data file belongs counts as missing, and cannot be replaced.
        Game game;
        game.temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Tickets.lua");
        FaultyFileSystem fs;
        std::string message;
        EXPECT_EQ(write_plans_addon(fs, game.era, true, true, nullptr, &message), 5);
        EXPECT_EQ(message, "a file of the plans add-on could not be written: Tickets.lua");
    }
}

TEST(AddonPlansAddon, RefusedRenameLeavesTheOldFile) {
    TempFolder temp;
    const std::string path = temp.write("Prices.lua", "old prices\n");
    FaultyFileSystem fs;
    // Only the first rename fails, so the later write through the same object succeeds and shows
    // that the failed attempt left nothing in its way.
    fs.fail_nth(FsOp::rename, 1);
    EXPECT_FALSE(write_file_replacing(fs, path, "new prices\n"));
    EXPECT_EQ(TempFolder::read(path), "old prices\n");
    EXPECT_EQ(TempFolder::names_in(temp.path()), std::vector<std::string>{"Prices.lua"});  // no temporary file left

    EXPECT_TRUE(write_addon_file(fs, path, "new prices\n"));
    EXPECT_EQ(TempFolder::read(path), "new prices\n");
    EXPECT_EQ(TempFolder::names_in(temp.path()), std::vector<std::string>{"Prices.lua"});
}

// Fails the test when a thread changes the add-on folder while another thread's writing sequence
// holds it.
class OwnerCheckingFileSystem final : public test::ForwardingFileSystem {
public:
    OwnerCheckingFileSystem(IFileSystem& inner, std::string folder)
        : ForwardingFileSystem(inner), folder_(std::move(folder)) {}
    // The thread that is inside its guarded sequence now. The default id stands for no thread, so
    // a change made while nobody holds the folder counts as a stranger's too. Atomic because both
    // threads set and read it.
    std::atomic<std::thread::id> owner{};
    // Counted here and compared after both threads have ended, so one wrong write does not break
    // off the run.
    std::atomic<int> strangers{0};

    bool write_file(const std::string& p, std::string_view bytes) override {
        check(p);
        return ForwardingFileSystem::write_file(p, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override {
        // Checks the target, since that is the file being replaced.
        check(to);
        return ForwardingFileSystem::rename(from, to);
    }
    bool remove(const std::string& p) override {
        check(p);
        return ForwardingFileSystem::remove(p);
    }
    bool make_dirs(const std::string& p) override {
        check(p);
        return ForwardingFileSystem::make_dirs(p);
    }
    bool write_new_file(const std::string& p, std::string_view bytes) override {
        check(p);
        return ForwardingFileSystem::write_new_file(p, bytes);
    }

private:
    // Called before the change is passed on, by the operations that alter the disk. Reads are not
    // checked, and paths outside the watched folder are ignored.
    void check(const std::string& path) {
        if (path.starts_with(folder_) && owner.load() != std::this_thread::get_id()) ++strangers;
    }
    std::string folder_;
};

TEST(AddonPlansAddon, TwoThreadsWritingOneFolderTakeTurns) {
    Game game;
    const auto real = make_real_file_system();
    OwnerCheckingFileSystem fs(*real, game.addon(game.forever));
    constexpr int rounds = 40;
    std::atomic<int> failures{0};

    // The price keeper's sequence: the add-on, then its own file, then the read-back.
    std::thread prices([&] {
        for (int i = 0; i < rounds; ++i) {
            const PlansAddonGuard guard(game.forever);
            // Set only after the guard is taken. Done earlier, it would replace the other thread's
            // id in the middle of that thread's sequence and its own writes would be counted as
            // strange.
            fs.owner = std::this_thread::get_id();
            const std::string path = game.addon(game.forever) + "/Prices.lua";
            const std::string text = "CorvaneSuiteHubPrices = { round = " + std::to_string(i) + " }\n";
            std::string back;
            // The conditions run from left to right and stop at the first failure. The text has
            // the round number in it, so reading back anything else means that the file was not
            // the one this round wrote.
            if (write_plans_addon(fs, game.forever, true, true, nullptr, nullptr) != 0 ||
                !write_file_replacing(fs, path, text) || !fs.read_text(path, back) || back != text) {
                ++failures;
            }
            // Cleared while the guard is still held, as the guard is released at the end of the
            // loop body. After that point this line could wipe out the id the other thread had
            // just set.
            fs.owner = std::thread::id();
        }
    });
    // Plan sending, inside a guard of its own (the guard may be taken again on one thread).
    std::thread plans([&] {
        for (int i = 0; i < rounds; ++i) {
            const PlansAddonGuard guard(game.forever);
            fs.owner = std::this_thread::get_id();
            // A new stamp in each round changes the plan file's text, so the send really writes
            // and does not skip the file as unchanged.
            if (send_plans(fs, game.forever, {}, "stamp-" + std::to_string(i)).code != 0) ++failures;
            fs.owner = std::thread::id();
        }
    });
    // Both threads must have ended before the counters and the folder are judged, and before the
    // objects they use by reference go away.
    prices.join();
    plans.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(fs.strangers.load(), 0);
    EXPECT_EQ(read_plan_file(*real, game.forever).message, "ok");
    // After 80 sequences in total the folder holds exactly the six expected files, with no
    // temporary file left over.
    EXPECT_EQ(TempFolder::names_in(game.addon(game.forever)), all_names);
}

}  // namespace
}  // namespace lw
