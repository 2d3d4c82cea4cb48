#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "install/engine/add_on_installer.h"
#include "install/suite_addons.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/support/crash_loop.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FlavourShape;
using test::Tree;

constexpr const char* kOld = "1.0.0";
constexpr const char* kNew = "2.0.0";
const char* const kFlavours[] = {"_classic_era_", "_forever_"};

// The test copies its fixture afresh for every round. Where a kill leaves files does not depend on
// the file system (each move is one rename), so a memory-backed folder, when there is one, keeps
// the hundreds of copies within seconds on a busy disk.
class MemoryBackedTemp {
public:
    MemoryBackedTemp() {
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) saved_ = old, had_ = true;
        if (::access("/dev/shm", W_OK | X_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
        folder_ = std::make_unique<lw::test::TempFolder>();
        if (had_) {
            ::setenv("TMPDIR", saved_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    lw::test::TempFolder& get() { return *folder_; }

private:
    std::string saved_;
    bool had_ = false;
    std::unique_ptr<lw::test::TempFolder> folder_;
};

// Runs `work` in a forked child and gives how long it took there in microseconds, or -1 when it
// failed.
long long timed_in_child(const std::function<bool()>& work) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_ends[0]);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const long long took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        const long long answer = ok ? took : -1;
        ssize_t written = ::write(pipe_ends[1], &answer, sizeof answer);
        ::_exit(written == sizeof answer ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    long long answer = -1;
    if (pid < 0 || ::read(pipe_ends[0], &answer, sizeof answer) != sizeof answer) answer = -1;
    ::close(pipe_ends[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return answer;
}

bool is_suite_like(const std::string& top) { return top.starts_with("CorvaneSuite") || top.starts_with("Lanternway"); }
bool is_data(const std::string& top) { return top == "Lanternway_Data" || top == "CorvaneSuite_Data"; }

// Where the kill of one round landed, read from what is on disk afterwards.
std::string landing(const std::string& game, const std::string& backups, const Tree& payload) {
    const std::vector<std::string> made = test::names_in(backups);
    if (made.empty()) return "before the backup";
    if (!std::filesystem::exists(backups + "/" + made.front() + "/About this backup.txt")) return "during the backup";
    bool old_staging = false, new_staging = false;
    for (const char* flavour : kFlavours) {
        for (const std::string& name : test::names_in(game + "/" + flavour + "/Interface/AddOns")) {
            old_staging = old_staging || name.starts_with(".lanternway-old-");
            new_staging = new_staging || name.starts_with(".lanternway-new-");
        }
    }
    if (old_staging) return "swapping, checking or finishing";
    const Tree classic = test::tree_of(game + "/_classic_era_/Interface/AddOns/CorvaneSuite");
    const bool classic_done = classic == test::subtree(payload, "CorvaneSuite");
    if (new_staging) return classic_done ? "swapping, checking or finishing" : "copying the release";
    return classic_done ? "after the last step" : "copying the release";
}

// A child installs 2.0.0 over 1.0.0 in both flavours of a fresh copy of the fixture and is killed
// at a random moment. Afterwards every file of the old add-ons must still exist byte for byte in
// the live folder, a staging folder or the install backup; the files that are never moved (the
// data folders, another add-on, the WTF folder) must be where they were; no live suite folder
// may be a mix of the two versions; and the suite scan must tell the state as it is.
TEST(InstallKill, AKilledInstallLosesNothingAndTheScanTellsTheTruth) {
    MemoryBackedTemp memory;
    lw::test::TempFolder& temp = memory.get();
    const std::string template_game = temp.at("template/World of Warcraft");
    for (const char* flavour : kFlavours) {
        const std::string relative = std::string("template/World of Warcraft/") + flavour;
        test::write_flavour(temp, relative,
                            FlavourShape().with_suite_version(kOld).with_duskmoor("stand-in").with_old_languages(true));
        // Enough files that the steps take a while, so the kills spread over all of them.
        for (const std::string& name : suite_addon_folders()) {
            if (name == "Lanternway") continue;
            for (int i = 0; i < 12; ++i)
                temp.write(relative + "/Interface/AddOns/" + name + "/Parts/Part" + std::to_string(i) + ".lua",
                           std::string(3000 + i, static_cast<char>('a' + i)) + flavour);
        }
        for (int i = 0; i < 8; ++i)
            temp.write(relative + "/WTF/Account/ACC1/Realm/Char" + std::to_string(i) + "/SavedVariables/x.lua",
                       std::string(2000, 'w') + flavour);
    }
    test::write_release(temp, "payload", test::ReleaseShape().with_version(kNew).with_guide_engine(true));
    for (const std::string& name : suite_addon_folders()) {
        if (name == "Lanternway") continue;
        for (int i = 0; i < 12; ++i)
            temp.write("payload/" + name + "/Parts/Part" + std::to_string(i) + ".lua", std::string(3500 + i, 'n'));
    }
    const Tree before = test::tree_of(template_game);
    const Tree payload = test::tree_of(temp.at("payload"));

    const std::string game = temp.at("round/World of Warcraft");
    const std::string backups = temp.at("round/backups");
    const auto fresh_round = [&] {
        std::filesystem::remove_all(temp.at("round"));
        std::filesystem::create_directories(backups);
        std::filesystem::copy(template_game, game, std::filesystem::copy_options::recursive);
    };
    const InstallRequest request{kNew, temp.at("payload"), backups, ""};
    const std::vector<lw::WowFlavor> targets{{lw::Flavor::classic_era, game + "/_classic_era_"},
                                             {lw::Flavor::forever, game + "/_forever_"}};
    const auto install = [&] {
        lw::test::FakeWowProcess never;
        return install_suite(&never, game, targets, request);
    };

    // One install that is not killed, in a child like the killed ones (a forked child of a big
    // process runs slower at first), says how long the kills may wait.
    fresh_round();
    const long long took = timed_in_child([&] { return install().code == install_ok; });
    ASSERT_GT(took, 0) << "the install in a child failed";
    fresh_round();

    const auto fs = lw::make_real_file_system();
    std::map<std::string, int> landed;
    int lost = 0, moved_that_never_move = 0, mixed = 0, dishonest = 0, reinstalls = 0, reinstall_failures = 0;
    const auto body = [&](std::uint64_t iteration) {
        if (iteration == 0) {
            install();
        } else {
            ::usleep(50'000);  // done: wait for the kill
        }
        return true;
    };
    const auto check = [&](const lw::test::CrashRound& round) {
        const std::vector<std::string> made = test::names_in(backups);
        const std::string backup = made.empty() ? std::string() : backups + "/" + made.front();
        ++landed[landing(game, backups, payload)];
        bool ok = made.size() <= 1;
        for (const char* flavour : kFlavours) {
            const std::string addons = game + "/" + flavour + "/Interface/AddOns";
            const Tree live = test::tree_of(game + "/" + flavour);
            std::vector<Tree> staged;
            for (const std::string& name : test::names_in(addons)) {
                if (name.starts_with(".lanternway-old-")) staged.push_back(test::tree_of(addons + "/" + name));
            }
            const Tree saved = backup.empty() ? Tree{} : test::tree_of(backup + "/" + flavour + "/AddOns");
            for (const auto& [path, bytes] : test::subtree(before, flavour)) {
                if (bytes == "<folder>") continue;
                const auto found = live.find(path);
                const bool in_place = found != live.end() && found->second == bytes;
                if (!path.starts_with("Interface/AddOns/")) {
                    if (!in_place) ++moved_that_never_move, ok = false;
                    continue;
                }
                const std::string rest = path.substr(std::string("Interface/AddOns/").size());
                const std::string top = rest.substr(0, rest.find('/'));
                if (!is_suite_like(top) && top != "Duskmoor") {
                    if (!in_place) ++moved_that_never_move, ok = false;
                    continue;
                }
                if (is_data(top)) {
                    if (!in_place) ++moved_that_never_move, ok = false;
                    continue;
                }
                bool kept = in_place;
                for (const Tree& old_staging : staged) {
                    const auto there = old_staging.find(rest);
                    kept = kept || (there != old_staging.end() && there->second == bytes);
                }
                const auto copy = saved.find(rest);
                kept = kept || (copy != saved.end() && copy->second == bytes);
                if (!kept) ++lost, ok = false;
            }
            // Each live suite folder is one version whole, and the scan says what is there.
            std::vector<std::string> origins;
            for (const std::string& name : suite_addon_folders()) {
                const Tree folder = test::subtree(live, "Interface/AddOns/" + name);
                if (folder.empty()) {
                    origins.push_back("absent");
                } else if (folder == test::subtree(test::subtree(before, flavour), "Interface/AddOns/" + name)) {
                    origins.push_back(kOld);
                } else if (folder == test::subtree(payload, name)) {
                    origins.push_back(kNew);
                } else {
                    origins.push_back("mixed");
                    ++mixed, ok = false;
                }
            }
            const auto absent = std::count(origins.begin(), origins.end(), "absent");
            const bool one_version =
                std::all_of(origins.begin(), origins.end(), [&](const std::string& o) { return o == origins.front(); });
            const SuiteState state = scan_suite_addons(
                fs.get(),
                lw::WowFlavor{std::string(flavour) == "_forever_" ? lw::Flavor::forever : lw::Flavor::classic_era,
                              game + "/" + flavour});
            const int expected = absent == 5   ? suite_not_installed
                                 : absent > 0  ? suite_partly_installed
                                 : one_version ? suite_installed
                                               : suite_mixed_versions;
            if (state.state != expected || (expected == suite_installed && state.version != origins.front())) {
                ++dishonest, ok = false;
            }
        }
        // Now and then a later install over what the kill left must work.
        if (round.round % 10 == 0) {
            ++reinstalls;
            const InstallResult again = install();
            if (again.code != install_ok) ++reinstall_failures, ok = false;
        }
        fresh_round();
        return ok;
    };

    lw::test::CrashLoopOptions options;
    options.rounds = 240;
    options.max_delay_us = static_cast<int>(std::max<long long>(2'000, took * 11 / 10));
    options.seed = 20261217;
    const lw::test::CrashLoopCounts counts = lw::test::run_crash_loop(options, body, check);

    std::string where;
    for (const auto& [phase, n] : landed)
        where += (where.empty() ? "" : ", ") + phase + " " + std::to_string(n);
    std::printf(
        "install kill test: %s; one whole install took %lld us, kills within %d us; kills landed: %s; "
        "old files lost %d, files that never move moved %d, mixed folders %d, scans that told it wrong %d; "
        "installs after a kill %d, failed %d\n",
        lw::test::crash_loop_summary(counts).c_str(), took, options.max_delay_us, where.c_str(), lost,
        moved_that_never_move, mixed, dishonest, reinstalls, reinstall_failures);
    EXPECT_EQ(counts.rounds, 240);
    EXPECT_EQ(counts.ended_on_their_own, 0);
    EXPECT_EQ(counts.failed_checks, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(moved_that_never_move, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(dishonest, 0);
    EXPECT_EQ(reinstall_failures, 0);
    // The kills must have fallen inside the install, in its changing steps, or the test proved little.
    EXPECT_GT(landed["swapping, checking or finishing"], 0);
    EXPECT_GT(landed["copying the release"] + landed["during the backup"], 0);
}

}  // namespace
}  // namespace lw
