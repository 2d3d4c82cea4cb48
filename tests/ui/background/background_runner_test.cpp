// The background runner on the fixture home with a real process standing in for the game: a copy
// of sleep named and placed like the game under a Wine prefix. Saves are made the way the game
// makes them (a new file renamed over the old one), the game is ended with a signal, and the
// runner's waits are short. Passes are counted at the runner's signals; the quit is recorded.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/pause_marker.h"
#include "tests/support/reports/fake_report_poster.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/background/background_runner.h"

extern char** environ;

namespace hubui {
namespace {

using test::WindowTest;

// A started program, killed and reaped when it goes, whatever the test did.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { end(); }

    bool start(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        return pid_ > 0;
    }
    pid_t pid() const { return pid_; }
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

void copy_program(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    ::chmod(to.c_str(), 0755);
}

// How many descriptors of this process are process handles of `pid`.
int handles_of(pid_t pid) {
    int count = 0;
    const std::string wanted = "Pid:\t" + std::to_string(pid) + "\n";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(wanted) != std::string::npos) ++count;
    }
    return count;
}

class BackgroundRunnerTest : public WindowTest {
protected:
    BackgroundRunnerTest() {
        // Wine's drive C: of the fixture's prefix.
        temp.link("../drive_c", "home/.wine/dosdevices/c:");
        timings.debounce_ms = 300;
        timings.quit_check_ms = 300;
        timings.final_delay_ms = 300;
    }
    ~BackgroundRunnerTest() override {
        gated.open_gate();
        runner.reset();
    }

    std::string forever_exe() const { return flavour(lw::Flavor::forever) + "/WowForever.exe"; }
    // World of Warcraft under Wine: the game's name in comm, its Windows path in argv[0].
    pid_t start_game() {
        copy_program("/bin/sleep", forever_exe());
        EXPECT_TRUE(game_process.start(forever_exe(),
                                       {"C:\\Program Files (x86)\\World of Warcraft\\_forever_\\WowForever.exe", "600"},
                                       {"PATH=/usr/bin:/bin", "WINEPREFIX=" + home() + "/.wine"}));
        return game_process.pid();
    }
    BackgroundRunner& start_runner(int pid) {
        if (!window) open_window();
        // Without a poster the report job would not start at all.
        window->set_report_poster(std::make_unique<lw::test::FakeReportPoster>());
        runner = std::make_unique<BackgroundRunner>(window.get(), data(), pid);
        runner->set_timings(timings);
        runner->set_quit([this] { ++quits; });
        QObject::connect(runner.get(), &BackgroundRunner::pass_started,
                         [this](bool final) { started.push_back(final); });
        QObject::connect(runner.get(), &BackgroundRunner::pass_finished,
                         [this](bool final) { finished.push_back(final); });
        runner->start();
        return *runner;
    }
    // A save as the game makes it: the new file first, then a rename over the old one.
    void save(const std::string& account, int n) {
        const std::string folder = saved(lw::Flavor::forever, account + "/SavedVariables");
        const std::string file = folder + "/CorvaneSuite.lua";
        {
            std::ofstream out(file + ".new");
            out << "CorvaneSuiteDB = {\n\t[\"save\"] = " << n << ",\n}\n";
        }
        std::filesystem::rename(file + ".new", file);
    }
    // Lets the event loop run for a while: no pass may start meanwhile.
    static void quiet_for(int ms) {
        test::wait_until([] { return false; }, ms);
    }
    bool wait_for_passes(std::size_t n) {
        return test::wait_until([&] { return finished.size() >= n && !runner->pass_running(); });
    }

    BackgroundTimings timings;
    Program game_process;
    std::unique_ptr<BackgroundRunner> runner;
    std::vector<bool> started;
    std::vector<bool> finished;
    int quits = 0;
};

TEST_F(BackgroundRunnerTest, FollowsTheGameWatchesItsFoldersAndPassesAfterEachSave) {
    timings.debounce_ms = 1000;
    const pid_t pid = start_game();
    BackgroundRunner& r = start_runner(pid);
    EXPECT_EQ(r.game_folder().toStdString(), flavour(lw::Flavor::forever));
    EXPECT_TRUE(r.watching());
    EXPECT_FALSE(r.finishing());
    QStringList watched = r.watched_folders();
    watched.sort();
    EXPECT_EQ(watched, (QStringList{QString::fromStdString(saved(lw::Flavor::forever, "ACC1/SavedVariables")),
                                    QString::fromStdString(saved(lw::Flavor::forever, "ACC2/SavedVariables"))}));
    EXPECT_EQ(r.tool_tip(), tray_waiting_tip);
    EXPECT_EQ(r.tray_icon(), nullptr) << "no notification area offscreen: no icon, the same work";
    EXPECT_EQ(handles_of(pid), 1);
    EXPECT_EQ(r.debounce_timer()->timerType(), Qt::VeryCoarseTimer);
    EXPECT_TRUE(r.debounce_timer()->isSingleShot());

    // The first pass comes without a save.
    ASSERT_TRUE(wait_for_passes(1));
    EXPECT_EQ(started, std::vector<bool>{false});
    EXPECT_NE(window->last_look_text(), "") << "a pass looks at the archive";

    // One save, one pass.
    save("ACC1", 1);
    ASSERT_TRUE(wait_for_passes(2));
    // A burst of saves in both accounts, one pass after the last of them.
    for (int i = 0; i < 6; ++i) {
        save(i % 2 == 0 ? "ACC1" : "ACC2", 10 + i);
        quiet_for(40);
    }
    ASSERT_TRUE(wait_for_passes(3));
    quiet_for(2 * timings.debounce_ms);
    EXPECT_EQ(started, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(window->isVisible());

    // The game ends: the final pass at once, then the quit check.
    game_process.end();
    ASSERT_TRUE(test::wait_until([&] { return quits > 0; }));
    EXPECT_TRUE(r.finishing());
    EXPECT_FALSE(r.watching());
    EXPECT_TRUE(r.watched_folders().isEmpty()) << "the watch ends with the game";
    EXPECT_EQ(r.tool_tip(), tray_finishing_tip);
    EXPECT_EQ(started, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(finished, started);
    quiet_for(3 * timings.quit_check_ms);
    EXPECT_EQ(quits, 1);

    // Saves after the game ended start nothing; the handle is closed with the runner.
    save("ACC1", 99);
    quiet_for(2 * timings.debounce_ms);
    EXPECT_EQ(started.size(), 4u);
    runner.reset();
    EXPECT_EQ(handles_of(pid), 0);
}

TEST_F(BackgroundRunnerTest, AChangeDuringAPassGivesExactlyOneMorePass) {
    start_game();
    // The first pass's look waits at the gate while reading the saved files (the window's own
    // first reads are done by then).
    open_window();
    gated.close_gate_to_reads();
    BackgroundRunner& r = start_runner(game_process.pid());
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    ASSERT_EQ(started.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        save("ACC1", i);
        quiet_for(2 * timings.debounce_ms);
    }
    EXPECT_TRUE(r.pass_pending());
    EXPECT_EQ(started.size(), 1u) << "no second pass while one runs";
    gated.open_gate();
    ASSERT_TRUE(wait_for_passes(2));
    quiet_for(4 * timings.debounce_ms);
    EXPECT_EQ(started, (std::vector<bool>{false, false}));
    EXPECT_FALSE(r.pass_pending());
}

// The game ends while a pass runs for longer than the final pass's delay: the final pass waits for
// it, runs once, and the run still ends.
TEST_F(BackgroundRunnerTest, TheGameEndsDuringAPass) {
    start_game();
    open_window();
    gated.close_gate_to_reads();
    BackgroundRunner& r = start_runner(game_process.pid());
    ASSERT_TRUE(test::wait_until([&] { return gated.worker_waiting(); }));
    save("ACC2", 1);
    game_process.end();
    ASSERT_TRUE(test::wait_until([&] { return r.finishing(); }));
    EXPECT_FALSE(r.pass_pending());
    quiet_for(3 * timings.final_delay_ms);
    EXPECT_EQ(started, std::vector<bool>{false}) << "the final pass waits for the running one";
    EXPECT_EQ(quits, 0);
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return quits > 0; }));
    EXPECT_EQ(started, (std::vector<bool>{false, true}));
    quiet_for(3 * timings.quit_check_ms);
    EXPECT_EQ(quits, 1);
}

// Nothing to follow: the runner goes straight to finishing, runs one final pass and quits.
TEST_F(BackgroundRunnerTest, NoGameToFollowGivesOneFinalPassAndTheQuit) {
    copy_program("/bin/sleep", temp.at("bin/sleep"));
    Program other;
    ASSERT_TRUE(other.start(temp.at("bin/sleep"), {temp.at("bin/sleep"), "600"}, {"PATH=/usr/bin:/bin"}));
    // A flavour Corvane Hub does not serve.
    copy_program("/bin/sleep", game() + "/_retail_/Wow.exe");
    Program retail;
    ASSERT_TRUE(retail.start(game() + "/_retail_/Wow.exe", {game() + "/_retail_/Wow.exe", "600"}, {}));
    const struct {
        const char* name;
        int pid;
    } cases[] = {
        {"no pid", 0},
        {"a negative pid", -4},
        {"not the game", other.pid()},
        {"an unserved flavour", retail.pid()},
        {"no such process", 999'999'999},
    };
    for (const auto& c : cases) {
        started.clear();
        finished.clear();
        quits = 0;
        BackgroundRunner& r = start_runner(c.pid);
        EXPECT_TRUE(r.finishing()) << c.name;
        EXPECT_FALSE(r.watching()) << c.name;
        EXPECT_EQ(r.game_folder(), QString()) << c.name;
        EXPECT_TRUE(r.watched_folders().isEmpty()) << c.name;
        EXPECT_EQ(r.tool_tip(), tray_finishing_tip) << c.name;
        EXPECT_LT(r.process_handle(), 0) << c.name;
        ASSERT_TRUE(test::wait_until([&] { return quits > 0; })) << c.name;
        EXPECT_EQ(started, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(handles_of(other.pid()) + handles_of(retail.pid()), 0) << c.name;
        runner.reset();
        window.reset();
    }
}

TEST_F(BackgroundRunnerTest, AnOpenWindowOrARunningJobHoldsTheQuit) {
    BackgroundRunner& r = start_runner(0);
    // The user opens the window from the tray before the quit check.
    r.tray_menu()->actions()[0]->trigger();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(wait_for_passes(1));
    quiet_for(4 * timings.quit_check_ms);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(r.quit_check_timer()->isActive()) << "checked again, a minute later each time";

    // Closed again: a job still runs, so the check waits for it.
    window->hide();
    script.answers = {true};
    gated.close_gate();
    window->back_up_clicked();
    ASSERT_FALSE(window->jobs_idle());
    quiet_for(3 * timings.quit_check_ms);
    EXPECT_EQ(quits, 0);
    gated.open_gate();
    ASSERT_TRUE(test::wait_until([&] { return quits > 0; }));
    EXPECT_EQ(quits, 1);
}

TEST_F(BackgroundRunnerTest, TheTrayMenu) {
    BackgroundRunner& r = start_runner(0);
    QStringList texts;
    for (const QAction* action : r.tray_menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts, (QStringList{"Open Corvane Hub", "Pause until next login", "|", "Quit"}));
    EXPECT_EQ(r.tray_menu()->parent(), nullptr);

    // "Quit" ends the run at once, also while a pass runs.
    r.tray_menu()->actions()[3]->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(std::filesystem::exists(data() + "/" + lw::kPauseMarkerName));
}

TEST_F(BackgroundRunnerTest, PauseUntilNextLoginLeavesTheMarkerAndQuits) {
    BackgroundRunner& r = start_runner(0);
    r.tray_menu()->actions()[1]->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(data() + "/" + lw::kPauseMarkerName));

    // Where the marker cannot be written, the run ends all the same.
    runner.reset();
    window.reset();
    std::filesystem::remove_all(data());
    temp.write("home/.local/share/CorvaneHub", "a file where the folder was");
    quits = 0;
    BackgroundRunner& again = start_runner(0);
    again.tray_menu()->actions()[1]->trigger();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace hubui
