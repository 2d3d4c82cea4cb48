/*
 * Checks how a running game is recognised, from a path alone, from a process table written by the
 * test, and from a real child process. The written table covers Wine, where the game shows in the
 * command line and its Windows path must be mapped back through the prefix. The real process then
 * takes the whole route: find it, read its image path, derive the flavour and folder, and hold a
 * handle that reports its end.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/base/game_process.h"
#include "core/platform/wow_process.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace lw {
namespace {

// The answer is 1 for _classic_era_, 2 for _forever_ and 0 for no match. A match needs the World
// of Warcraft folder, the flavour folder below it and a fitting program name, so D:\WoW fails for
// its first folder alone. In a macOS bundle the .app name decides, not the file inside.
TEST(PlatformGameProcess, GameFromExePath) {
    struct Row {
        const char* path;
        int flavour;
        const char* folder;
    };
    for (const Row& r : {
             Row{"C:\\Games\\World of Warcraft\\_classic_era_\\WowClassic.exe", 1,
                 "C:\\Games\\World of Warcraft\\_classic_era_"},
             Row{"/home/p/Games/World of Warcraft/_forever_/WowForever.exe", 2,
                 "/home/p/Games/World of Warcraft/_forever_"},
             Row{"/g/world of warcraft/_CLASSIC_ERA_/wowclassict.EXE", 1, "/g/world of warcraft/_CLASSIC_ERA_"},
             Row{"D:\\WoW\\_classic_era_\\WowClassic.exe", 0, ""},
             Row{"C:\\Games\\World of Warcraft\\_forever_\\WowForeverT.exe", 0, ""},
             Row{"C:\\Games\\World of Warcraft\\_forever_\\Wow-64.exe", 0, ""},
             Row{"C:\\Games\\World of Warcraft\\_retail_\\Wow.exe", 0, ""},
             Row{"/Applications/World of Warcraft/_classic_era_/World of Warcraft Classic.app/Contents/MacOS/x", 1,
                 "/Applications/World of Warcraft/_classic_era_"},
             Row{"WowClassic.exe", 0, ""},
             Row{"", 0, ""},
         }) {
        // The buffer starts with junk to show that a failed match empties it instead of leaving
        // old text.
        char buffer[256] = "junk";
        EXPECT_EQ(game_from_exe_path(r.path, buffer, sizeof buffer), r.flavour) << r.path;
        EXPECT_STREQ(buffer, r.folder) << r.path;
    }
    char tiny[8] = "junk";
    // The folder does not fit in 8 bytes, so the call reports no match rather than a cut path. The
    // same path without a buffer gives 2 below.
    EXPECT_EQ(game_from_exe_path("/World of Warcraft/_forever_/Wow.exe", tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    EXPECT_EQ(game_from_exe_path("/World of Warcraft/_forever_/Wow.exe", nullptr, 0), 2);
    EXPECT_EQ(game_from_exe_path(std::string(5000, 'a').c_str(), nullptr, 0), 0);
}

// A process table built by the test: a Wine process shows the game's Windows path as argv[0].
class PlatformGameProcessTable : public ::testing::Test {
protected:
    PlatformGameProcessTable() {
        roots.home = tmp.make_dir("home");
        roots.uid = ::getuid();
        roots.proc = tmp.make_dir("proc");
        roots.mounts.clear();
        game = tmp.make_dir("prefix/drive_c/Games/World of Warcraft");
        // Launcher.exe is not one of the game's own program names, so this process can be found by
        // its folder but not by its name.
        tmp.write("prefix/drive_c/Games/World of Warcraft/_classic_era_/Launcher.exe", "");
        tmp.link("../drive_c", "prefix/dosdevices/c:");
        // The explicit length keeps the zero bytes that separate arguments in cmdline; a plain
        // literal would end at the first one.
        add_process(1, "bash", std::string("/bin/bash\0-l\0", 13), "", "/bin/bash");
    }
    // Writes the four entries of a Linux process folder: comm ends in a line break, cmdline and
    // environ hold zero-separated text, and exe is a link.
    void add_process(int pid, const std::string& comm, const std::string& cmdline, const std::string& environ,
                     const std::string& exe) {
        const std::string dir = "proc/" + std::to_string(pid);
        tmp.write(dir + "/comm", comm + "\n");
        tmp.write(dir + "/cmdline", cmdline);
        tmp.write(dir + "/environ", environ);
        tmp.link(exe, dir + "/exe");
    }

    test::TempFolder tmp;
    MachineRoots roots;
    std::string game;
};

TEST_F(PlatformGameProcessTable, NamesAndFolders) {
    EXPECT_EQ(is_game_running(roots, nullptr), 0);
    EXPECT_EQ(is_game_running(roots, game.c_str()), 0);

    // Started through Wine: the loader's comm, the game's Windows path in argv[0].
    const std::string wine_env = std::string("HOME=/x\0WINEPREFIX=", 19) + tmp.at("prefix") + '\0';
    add_process(20, "wine64-preload", std::string("c:\\games\\WORLD OF WARCRAFT\\_classic_era_\\Launcher.exe\0", 53),
                wine_env, "/usr/bin/wine64-preloader");
    // With no folder given the search goes by program name, which does not fit here; with the game
    // folder the same process counts.
    EXPECT_EQ(is_game_running(roots, nullptr), 0);
    EXPECT_EQ(is_game_running(roots, game.c_str()), 1);
    EXPECT_EQ(is_game_running(roots, (game + "/").c_str()), 1);
    EXPECT_EQ(is_game_running(roots, tmp.make_dir("elsewhere").c_str()), 0);
    char image[4096];
    ASSERT_EQ(process_image_path(roots, 20, image, sizeof image), 0);
    // The Windows path became a real one: WINEPREFIX gives the prefix, c: leads to drive_c, and
    // the letter case is the one on disk.
    EXPECT_STREQ(image, (game + "/_classic_era_/Launcher.exe").c_str());
    char small[10];
    EXPECT_EQ(process_image_path(roots, 20, small, sizeof small), -1);
    EXPECT_EQ(process_image_path(roots, 99, image, sizeof image), -1);

    // The game's own name in any case, by comm or by argv[0].
    add_process(30, "WOWCLASSIC.EXE", std::string("x\0", 2), "", "/usr/bin/wine64-preloader");
    EXPECT_EQ(is_game_running(roots, nullptr), 1);
    // Process 30 has to go, or it would still answer for the name check on 31.
    std::filesystem::remove_all(tmp.at("proc/30"));
    add_process(31, "wine64-preload", std::string("Z:\\somewhere\\wowforevert.exe\0", 29), "", "/bin/true");
    EXPECT_EQ(is_game_running(roots, nullptr), 1);
}

// Kills and reaps the child whatever the test's assertions did.
struct Child {
    pid_t pid = -1;
    ~Child() { stop(); }
    void stop() {
        // The guard matters because kill with -1 signals every process the user may signal.
        // Resetting pid below makes a second call, such as the one from the destructor, do
        // nothing.
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
};

TEST(PlatformGameProcess, ARealProcessNamedLikeTheGame) {
    test::TempFolder tmp;
    const std::string game = tmp.make_dir("World of Warcraft");
    const std::string exe = tmp.make_dir("World of Warcraft/_classic_era_") + "/WowClassic.exe";
    // A copy of sleep gives a real process with the game's path; its 600 seconds outlast the
    // 30-second wait below.
    std::filesystem::copy_file("/bin/sleep", exe);
    ::chmod(exe.c_str(), 0755);

    // Declared after tmp, so it is destroyed first and the process ends before its folder goes.
    Child child;
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("600"), nullptr};
    ASSERT_EQ(::posix_spawn(&child.pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);

    MachineRoots roots = machine_roots();
    roots.home = tmp.make_dir("home");  // no prefixes from the real home
    roots.wine_prefix.clear();
    EXPECT_EQ(is_game_running(roots, nullptr), 1);
    EXPECT_EQ(is_game_running(roots, game.c_str()), 1);
    EXPECT_TRUE(make_real_wow_process()->is_running(game));

    char image[4096];
    ASSERT_EQ(process_image_path(roots, child.pid, image, sizeof image), 0);
    EXPECT_EQ(std::string(image), exe);
    char folder[4096];
    EXPECT_EQ(game_from_exe_path(image, folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), game + "/_classic_era_");

    const std::int64_t handle = open_game_process(roots, child.pid);
    ASSERT_GE(handle, 0);
    ::kill(child.pid, SIGKILL);
    pollfd p{static_cast<int>(handle), POLLIN, 0};
    // The killed child is not reaped yet, so its pid cannot be reused; the handle turns readable
    // when the process ends.
    EXPECT_EQ(::poll(&p, 1, 30000), 1);  // the game's end, seen on the handle
    close_process_handle(handle);
    // Kept aside because stop resets child.pid to -1.
    const pid_t pid = child.pid;
    EXPECT_EQ(open_game_process(roots, pid), -2);  // ended, not yet reaped
    child.stop();
    EXPECT_EQ(open_game_process(roots, pid), -2);  // gone

    EXPECT_EQ(open_game_process(roots, 0), -2);
    EXPECT_EQ(open_game_process(roots, -5), -2);
    // Negative values, such as the -2 of a failed open, can be passed to close without a check.
    close_process_handle(-1);
    close_process_handle(-2);
}

}  // namespace
}  // namespace lw
