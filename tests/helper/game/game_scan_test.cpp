#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "helper/game/game_scan.h"
#include "tests/support/temp_folder.h"

namespace helper {
namespace {

using namespace std::string_literals;

// A process table made by the test. Under Wine a game shows its name in comm, or only as the
// Windows path of argv[0] when the loader keeps its own comm.
class HelperGameScan : public ::testing::Test {
protected:
    HelperGameScan() {
        roots.uid = ::getuid();
        roots.proc = tmp.make_dir("proc");
    }
    void add(const std::string& pid, const std::string& comm, const std::string& cmdline) const {
        tmp.write("proc/" + pid + "/comm", comm + "\n");
        tmp.write("proc/" + pid + "/cmdline", cmdline);
    }

    lw::test::TempFolder tmp;
    lw::MachineRoots roots;
};

TEST_F(HelperGameScan, NoneInAnEmptyOrMissingTable) {
    EXPECT_EQ(find_game_process(roots, 0), 0);
    roots.proc = tmp.at("missing");
    EXPECT_EQ(find_game_process(roots, 0), 0);
}

TEST_F(HelperGameScan, ByCommOrByArgvZeroInProcessIdOrder) {
    add("1", "systemd", "/sbin/init\0"s);
    add("30", "Wow-64.exe", "Wow-64.exe\0"s);
    add("31", "wine64-preload", "Z:\\games\\World of Warcraft\\_forever_\\WowForeverT.exe\0"s);
    add("40", "wine64-preload", "C:\\Games\\World of Warcraft\\_classic_era_\\WowClassic.exe\0-x\0"s);
    add("200", "WOWFOREVER.EXE", "/opt/wine/bin/wine64-preloader\0"s);
    add("1000", "wowclassic.exe", "");
    tmp.write("proc/self/comm", "WowClassic.exe\n");
    tmp.write("proc/12x/comm", "WowClassic.exe\n");
    tmp.write("proc/stat", "");

    EXPECT_EQ(find_game_process(roots, 0), 40);
    EXPECT_EQ(find_game_process(roots, 40), 200);  // by number, not by name: 200 before 1000
    EXPECT_EQ(find_game_process(roots, 200), 40);
    add("40", "wine64-preload", "");  // the game ended: no command line left
    EXPECT_EQ(find_game_process(roots, 0), 200);
    EXPECT_EQ(find_game_process(roots, 200), 1000);
}

TEST_F(HelperGameScan, OtherUsersGamesAreNotThisSession) {
    add("50", "WowClassic.exe", "");
    EXPECT_EQ(find_game_process(roots, 0), 50);
    roots.uid = ::getuid() + 1;
    EXPECT_EQ(find_game_process(roots, 0), 0);
}

}  // namespace
}  // namespace helper
