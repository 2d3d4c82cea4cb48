/*
 * Tests how the program starts: when a display counts as reachable, what is printed without one,
 * the lock that admits a single background instance, and the folders the hub is given. Some tests
 * call the functions directly; two run the real program as a child process. Those two build its
 * environment with program_env, which moves its folders into a TempFolder, so that the test can
 * look there for what the program wrote or left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/app/background_lock.h"
#include "ui/app/display_check.h"
#include "ui/app/start_up.h"

namespace hubui {
namespace {

using lw::test::TempFolder;

TEST(DisplayCheck, AnyDisplayOrChosenPlatformIsEnough) {
    // An empty value counts as unset: three empty strings are no display, but two empty ones with
    // the platform "xcb" are enough.
    const struct {
        const char* display;
        const char* wayland;
        const char* platform;
        bool reachable;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {":0", nullptr, nullptr, true},        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true}, {"", "", "xcb", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_reachable(c.display, c.wayland, c.platform), c.reachable)
            << (c.display ? c.display : "(unset)") << " " << (c.wayland ? c.wayland : "(unset)") << " "
            << (c.platform ? c.platform : "(unset)");
    }
}

TEST(DisplayCheck, MessageIsOneLineWithTheXvfbCommand) {
    const std::string message = no_display_message("build/corvane-hub");
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(message.find("xvfb-run -a build/corvane-hub"), std::string::npos) << message;
    // An empty program name falls back to the path build/corvane-hub.
    EXPECT_NE(no_display_message("").find("xvfb-run -a build/corvane-hub"), std::string::npos);
}

// The program's own environment for a run in a temporary home.
QProcessEnvironment program_env(const TempFolder& temp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = QString::fromStdString(temp.make_dir("home"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("LOCALAPPDATA"), QString::fromStdString(temp.at("appdata")));
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp.make_dir("tmp")));
    // Qt warns on standard error about a runtime folder that others can enter, and the test
    // without a display allows exactly one line there.
    const std::string runtime = temp.make_dir("runtime");
    ::chmod(runtime.c_str(), 0700);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    // A prefix set in the shell that runs the tests would otherwise reach the program through the
    // copied environment.
    env.remove(QStringLiteral("WINEPREFIX"));
    return env;
}

TEST(StartUp, WithoutADisplayTheProgramSaysHowToStartItAndEnds) {
    TempFolder temp;
    QProcessEnvironment env = program_env(temp);
    // Each of these three is enough for display_reachable on its own, so all of them have to go.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVANE_HUB_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    // The exit code below only means something after a normal exit, not after a crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run -a ") + QStringLiteral(CORVANE_HUB_PROGRAM)))
        << err.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    // Nothing was written: no data folder, nothing in the home.
    EXPECT_TRUE(TempFolder::names_in_or_none(temp.at("appdata")).empty());
    EXPECT_TRUE(TempFolder::names_in_or_none(temp.at("home")).empty());
}

TEST(BackgroundLock, MakesTheDataFolderTakesTheLockAndRemovesItWhenDone) {
    TempFolder temp;
    const QString data = QString::fromStdString(temp.at("deep/down/CorvaneHub"));
    const QString file = data + QStringLiteral("/hub-background.lock");
    {
        // The pointer owns the lock. Leaving the block destroys the QLockFile, which releases the
        // lock and deletes its file.
        std::unique_ptr<QLockFile> lock = take_background_lock(data);
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(BackgroundLock, RefusedWithoutAFolderThatCanBeMade) {
    TempFolder temp;
    temp.write("a-file", "x");
    EXPECT_EQ(take_background_lock(QString()), nullptr);
    // A folder below a regular file can't be made by any user, root included, so the refusal
    // doesn't depend on permissions.
    EXPECT_EQ(take_background_lock(QString::fromStdString(temp.at("a-file/CorvaneHub"))), nullptr);
}

// A first background instance of the real program holds the lock; a second background start
// ends at once with code 0 and the lock stays with the first. Once the first is gone (killed, so
// its lock file stays behind), the lock can be taken again.
TEST(BackgroundLock, ASecondBackgroundStartEndsWithCodeZero) {
    TempFolder temp;
    QProcessEnvironment env = program_env(temp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString data = QString::fromStdString(temp.at("appdata/CorvaneHub"));
    const QString lock_file = data + QStringLiteral("/hub-background.lock");

    // Declared after temp and so destroyed before it: if an assertion returns early, the QProcess
    // destructor kills the program while its folders are still there.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(CORVANE_HUB_PROGRAM), {QStringLiteral("--background")});
    ASSERT_TRUE(first.waitForStarted(30000));
    // The second start must not come before the lock file exists, or it could take the lock
    // itself. The wait also ends if the first instance dies; the next check tells the two outcomes
    // apart.
    ASSERT_TRUE(
        test::wait_until([&] { return QFileInfo::exists(lock_file) || first.state() == QProcess::NotRunning; }));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(CORVANE_HUB_PROGRAM),
                 {QStringLiteral("--background"), QStringLiteral("--wow-pid"), QStringLiteral("42")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The test process is a third contender here: it is refused because the first instance still
    // holds the lock after the second has ended.
    EXPECT_EQ(take_background_lock(data), nullptr);

    first.kill();
    // Waiting also reaps the killed child. Until then its process id still exists, and QLockFile
    // takes a lock as stale only when the process named in the file is gone.
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(lock_file));
    EXPECT_NE(take_background_lock(data), nullptr);
}

TEST(StartUp, HubSetupFromTheStandardFolders) {
    TempFolder temp;
    test::ScopedEnv env;
    env.set("HOME", temp.make_dir("home"));
    // A config folder set outside could hold a user-dirs.dirs file that moves Documents elsewhere,
    // away from the temporary home expected below.
    env.unset("XDG_CONFIG_HOME");
    env.set("TMPDIR", temp.make_dir("tmp"));
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
    // The setup keeps the pointers it is given, so both fakes have to outlive it; a null file
    // system is passed on as null.
    const hub::HubSetup setup = platform_hub_setup(nullptr, &wow, &clock, "/data/CorvaneHub");
    EXPECT_EQ(setup.fs, nullptr);
    EXPECT_EQ(setup.wow, &wow);
    EXPECT_EQ(setup.clock, &clock);
    EXPECT_EQ(setup.backups_folder, temp.at("home/Documents/Lanternway Backups"));
    EXPECT_EQ(setup.data_folder, "/data/CorvaneHub");
    EXPECT_EQ(setup.temp_folder, temp.at("tmp"));
    EXPECT_EQ(setup.game_folder, "");
    EXPECT_EQ(setup.direct_root, "");
    EXPECT_EQ(setup.volumes_root, "");
    EXPECT_EQ(setup.home_root, "");
    EXPECT_EQ(setup.install_failure_step, "");
}

}  // namespace
}  // namespace hubui
