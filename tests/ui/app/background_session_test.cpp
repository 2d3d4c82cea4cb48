// A whole game session in background mode, with the program's own start-up: a copy of sleep
// stands in for the game under a Wine prefix, the program is started on its process id the way
// the login helper starts it, the game saves, a second background start ends at once, and when
// the game ends the program runs its final pass and quits by itself with code 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/store/hub_store.h"
#include "hub/games/remembered_folder.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/support/window_fixture.h"

namespace hubui {
namespace {

using lw::test::TempFolder;

constexpr const char* windows_exe = "C:\\Program Files (x86)\\World of Warcraft\\_forever_\\WowForever.exe";

std::vector<std::string> lines_of(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class BackgroundSession : public ::testing::Test {
protected:
    BackgroundSession() {
        const std::string game = "home/.wine/drive_c/Program Files (x86)/World of Warcraft/_forever_";
        lw::test::write_flavour(temp, game, lw::test::FlavourShape().with_suite_version("1.0.0"));
        temp.link("../drive_c", "home/.wine/dosdevices/c:");
        saved_folder = temp.at(game + "/WTF/Account/ACC1/SavedVariables");
        exe = temp.at(game + "/WowForever.exe");
        std::filesystem::copy_file("/bin/sleep", exe);
        ::chmod(exe.c_str(), 0755);

        env = QProcessEnvironment::systemEnvironment();
        const QString home = QString::fromStdString(temp.at("home"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("LOCALAPPDATA"), QString::fromStdString(temp.at("appdata")));
        env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp.make_dir("tmp")));
        const std::string runtime = temp.make_dir("runtime");
        ::chmod(runtime.c_str(), 0700);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("WINEPREFIX"));
        env.insert(QStringLiteral("CORVANE_TEST_BACKGROUND_TIMINGS"), QStringLiteral("300,300,300"));
        env.insert(QStringLiteral("CORVANE_TEST_PASS_LOG"), QString::fromStdString(pass_log()));
    }
    ~BackgroundSession() override {
        end_game();
        if (hub.state() != QProcess::NotRunning) {
            hub.kill();
            hub.waitForFinished(30000);
        }
    }

    std::string pass_log() const { return temp.at("passes.log"); }
    std::string lock_file() const { return temp.at("appdata/CorvaneHub/hub-background.lock"); }

    bool start_game() {
        char* argv[] = {const_cast<char*>(windows_exe), const_cast<char*>("600"), nullptr};
        const std::string prefix = "WINEPREFIX=" + temp.at("home/.wine");
        char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(prefix.c_str()), nullptr};
        return ::posix_spawn(&game_pid, exe.c_str(), nullptr, nullptr, argv, envp) == 0;
    }
    void end_game() {
        if (game_pid <= 0) return;
        ::kill(game_pid, SIGKILL);
        int status = 0;
        ::waitpid(game_pid, &status, 0);
        game_pid = -1;
    }
    void save(int n) {
        {
            std::ofstream out(saved_folder + "/CorvaneSuite.lua.new");
            out << "CorvaneSuiteDB = {\n\t[\"save\"] = " << n << ",\n}\n";
        }
        std::filesystem::rename(saved_folder + "/CorvaneSuite.lua.new", saved_folder + "/CorvaneSuite.lua");
    }
    std::size_t count(const std::string& line) const {
        const std::vector<std::string> lines = lines_of(pass_log());
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::string log_text() const {
        std::string text;
        for (const std::string& line : lines_of(pass_log()))
            text += line + "; ";
        return text;
    }

    TempFolder temp;
    std::string saved_folder;
    std::string exe;
    pid_t game_pid = -1;
    QProcessEnvironment env;
    QProcess hub;
};

TEST_F(BackgroundSession, FromTheGamesStartToItsEnd) {
    ASSERT_TRUE(start_game());
    hub.setProcessEnvironment(env);
    hub.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hub.start(QStringLiteral(CORVANE_HUB_DRIVER),
              {QStringLiteral("--background"), QStringLiteral("--wow-pid"), QString::number(game_pid)});
    ASSERT_TRUE(hub.waitForStarted(30000));

    // The first pass comes without a save; then one after the game's save.
    ASSERT_TRUE(test::wait_until([&] { return count("done pass") >= 1 || hub.state() == QProcess::NotRunning; }));
    ASSERT_EQ(hub.state(), QProcess::Running) << log_text();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(lock_file())));
    save(1);
    ASSERT_TRUE(test::wait_until([&] { return count("done pass") >= 2; })) << log_text();

    // A second background start for the same session ends at once, with code 0.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(CORVANE_HUB_PROGRAM),
                 {QStringLiteral("--background"), QStringLiteral("--wow-pid"), QString::number(game_pid)});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(hub.state(), QProcess::Running);

    // The game ends: the final pass, then the program quits by itself.
    end_game();
    ASSERT_TRUE(hub.waitForFinished(30000)) << log_text();
    EXPECT_EQ(hub.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hub.exitCode(), 0);
    const std::vector<std::string> lines = lines_of(pass_log());
    ASSERT_GE(lines.size(), 6u) << log_text();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"start final", "done final"}))
        << log_text();
    EXPECT_EQ(count("start final"), 1u);
    EXPECT_EQ(count("start pass"), count("done pass"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(lock_file()))) << "the lock goes with the run";
}

// Started by hand without a game: one final pass, and the run ends.
TEST_F(BackgroundSession, WithoutAGameTheRunEndsAfterItsFinalPass) {
    hub.setProcessEnvironment(env);
    hub.start(QStringLiteral(CORVANE_HUB_DRIVER), {QStringLiteral("--background")});
    ASSERT_TRUE(hub.waitForFinished(30000));
    EXPECT_EQ(hub.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hub.exitCode(), 0);
    EXPECT_EQ(lines_of(pass_log()), (std::vector<std::string>{"start final", "done final"}));
}

// A game in a place no search looks at, chosen by hand in an earlier run: a background start knows
// it from the data folder, and its final pass takes the character's session into the archive.
TEST_F(BackgroundSession, AGameFolderChosenEarlierIsFollowedInTheBackgroundToo) {
    const std::string odd = temp.make_dir("odd place/World of Warcraft");
    lw::test::write_flavour(temp, "odd place/World of Warcraft/_forever_",
                            lw::test::FlavourShape().with_suite_version("1.0.0"));
    temp.write("odd place/World of Warcraft/_forever_/WTF/Account/ACC7/Farshore/Wren/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteCharDB = {\n\t[\"sessionLog\"] = {\n\t\t{ [\"id\"] = \"far-away-session\", "
               "[\"start\"] = 1000, [\"at\"] = 4600 },\n\t},\n}\n");
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    const lw::HubStore store{fs.get(), temp.at("appdata/CorvaneHub")};
    ASSERT_EQ(hub::remember_game_folder(store, odd).code, 0);

    hub.setProcessEnvironment(env);
    hub.start(QStringLiteral(CORVANE_HUB_DRIVER), {QStringLiteral("--background")});
    ASSERT_TRUE(hub.waitForFinished(30000));
    EXPECT_EQ(hub.exitCode(), 0);
    EXPECT_EQ(lines_of(pass_log()), (std::vector<std::string>{"start final", "done final"}));
    const std::string archive = store.path_of("archive-sessions");
    ASSERT_TRUE(std::filesystem::exists(archive));
    EXPECT_NE(TempFolder::read(archive).find("far-away-session"), std::string::npos) << TempFolder::read(archive);
}

}  // namespace
}  // namespace hubui
