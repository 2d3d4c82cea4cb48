#pragma once

// A fixture home for the window's tests, and the main window built on it in background mode (no
// timers, no start-up passes). HOME and the XDG folders point into a temporary folder, which holds
// a Wine prefix with one game folder of both flavours, the suite installed in each, and saved
// files of a few characters: one with a realm, one named like markup, one known only from the
// earlier name's files, and an account file cut short. The dialogs answer from a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "install/suite_addons.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/prices/fake_price_fetcher.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/auction/icons/icon_test_support.h"
#include "tests/ui/support/themed.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace hubui::test {

// Sets environment variables for its lifetime and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string& name, const std::string& value) {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        if (saved_.count(name) != 0) return;
        const char* old = std::getenv(name.c_str());
        saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// Runs the event loop until `done` says so or the time-out passes; true when it said so. Waits on
// events, never on an assumed speed.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 30000) {
    QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The window's dialogs for one test: questions answered from a script (no when it runs out),
// fixed choices for the two choosers, and everything recorded.
class ScriptedDialogs {
public:
    struct Question {
        QString title;
        QString text;
        int open_dialogs;  // open_dialog_count while it was asked
    };

    ScriptedDialogs() : saved_(dialogs()) {
        dialogs().yes_no = [this](QWidget*, const QString& title, const QString& text) {
            questions.push_back(Question{title, text, open_dialog_count()});
            if (answers.empty()) return false;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        dialogs().choose_folder = [this](QWidget*, const QString& caption, const QString&) {
            choosers.push_back(caption);
            if (during_chooser) during_chooser();
            return folder;
        };
        dialogs().choose_file = [this](QWidget*, const QString& caption, const QString&, const QString& filter) {
            choosers.push_back(caption + QStringLiteral(" | ") + filter);
            if (during_chooser) during_chooser();
            return file;
        };
        dialogs().inform = [this](QWidget*, const QString& title, const QString& text) {
            informed.push_back(title + QStringLiteral(": ") + text);
        };
        dialogs().about_qt = [this](QWidget*, const QString& title) { informed.push_back(title); };
    }
    ~ScriptedDialogs() { dialogs() = saved_; }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    int dialog_calls() const { return static_cast<int>(questions.size() + choosers.size() + informed.size()); }

    std::deque<bool> answers;
    QString folder;
    QString file;
    std::function<void()> during_chooser;
    std::vector<Question> questions;
    std::vector<QString> choosers;
    std::vector<QString> informed;

private:
    Dialogs saved_;
};

// The real file system, whose changing calls from other threads (the job workers) can be held
// until the test lets them go: so a test acts while a job is really running.
class GatedFileSystem final : public lw::test::ForwardingFileSystem {
public:
    void close_gate() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        owner_ = std::this_thread::get_id();
    }
    // The same, and reading calls from other threads wait too: for jobs that only read.
    void close_gate_to_reads() {
        close_gate();
        std::lock_guard<std::mutex> lock(mutex_);
        reads_ = true;
    }
    void open_gate() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = false;
            reads_ = false;
        }
        changed_.notify_all();
    }
    // From now on every changing call fails without touching anything.
    void refuse_changes(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        refusing_ = on;
    }
    // True once a worker waits at the closed gate.
    bool worker_waiting() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ > 0;
    }

    bool write_file(const std::string& path, std::string_view bytes) override {
        if (!pass()) return false;
        return ForwardingFileSystem::write_file(path, bytes);
    }
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        if (!pass()) return false;
        return ForwardingFileSystem::write_new_file(path, bytes);
    }
    bool make_dirs(const std::string& path) override {
        if (!pass()) return false;
        return ForwardingFileSystem::make_dirs(path);
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (!pass()) return false;
        return ForwardingFileSystem::rename(from, to);
    }
    bool read_text(const std::string& path, std::string& out) override {
        pass(true);
        return ForwardingFileSystem::read_text(path, out);
    }
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        pass(true);
        return ForwardingFileSystem::read_prefix(path, out, limit);
    }

private:
    // False when the call must fail (changes are refused).
    bool pass(bool reading = false) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (closed_ && (!reading || reads_) && std::this_thread::get_id() != owner_) {
            ++waiting_;
            changed_.wait(lock, [this] { return !closed_; });
            --waiting_;
        }
        return reading || !refusing_;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool reads_ = false;
    bool refusing_ = false;
    int waiting_ = 0;
    std::thread::id owner_;
};

// Says the game runs in the game folders it was told, and counts the questions.
class GameProcess final : public lw::IWowProcess {
public:
    bool is_running(const std::string& game_folder) override {
        ++calls;
        for (const std::string& folder : running_in) {
            if (hub::Hub::same_folder(folder, game_folder)) return true;
        }
        return false;
    }
    std::vector<std::string> running_in;
    int calls = 0;
};

// The game folder of the fixture, under the Wine prefix of the fixture's home.
inline constexpr const char* game_below_home = ".wine/drive_c/Program Files (x86)/World of Warcraft";
inline constexpr const char* markup_name = "<img src=x>";

// A cut-short account file: the reader refuses it as not plain data.
inline constexpr const char* cut_short_text = "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n";

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        env.set("HOME", home());
        env.set("XDG_CONFIG_HOME", home() + "/.config");
        env.set("XDG_DATA_HOME", home() + "/.local/share");
        env.set("TMPDIR", temp.make_dir("tmp"));
        env.unset("LOCALAPPDATA");
        env.unset("WINEPREFIX");
        write_home();
    }
    ~WindowTest() override {
        gated.open_gate();
        window.reset();
        hub.reset();
    }

    std::string home() const { return temp.at("home"); }
    std::string game() const { return home() + "/" + game_below_home; }
    std::string flavour(lw::Flavor flavor) const { return game() + "/" + lw::flavor_folder_name(flavor); }
    std::string saved(lw::Flavor flavor, const std::string& below_account) const {
        return flavour(flavor) + "/WTF/Account/" + below_account;
    }
    // A second game folder with WoW Forever only, the suite not installed.
    std::string second_game() {
        lw::test::write_flavour(temp, "mac/Applications/World of Warcraft/_forever_",
                                lw::test::FlavourShape().with_suite_version(""));
        return temp.at("mac/Applications/World of Warcraft");
    }
    std::string backups() const { return home() + "/Documents/Lanternway Backups"; }
    std::string data() const { return home() + "/.local/share/CorvaneHub"; }

    hub::HubSetup setup() {
        hub::HubSetup s;
        s.fs = &gated;
        s.wow = &wow;
        s.clock = &clock;
        s.backups_folder = temp.make_dir("home/Documents/Lanternway Backups");
        s.data_folder = data();
        s.temp_folder = temp.at("tmp");
        s.direct_root = home() + "/.wine/drive_c/Program Files (x86)";
        // Where a second game folder is found when a test writes one (second_game).
        s.home_root = temp.at("mac");
        return s;
    }

    // The Hub and the window, as main builds them but in background mode, once the reads the
    // window starts as it opens (the two cards' views) have ended.
    MainWindow& open_window() {
        hub = std::make_unique<hub::Hub>(setup());
        hub->sweep_stale_zip_folders();
        window = make_window(MainWindow::Mode::Background);
        EXPECT_TRUE(wait_for_jobs());
        return *window;
    }

    // The window on the Hub made already; its Auctions page asks the price server and the icon
    // host in memory, never the network.
    std::unique_ptr<MainWindow> make_window(MainWindow::Mode mode) {
        return std::make_unique<MainWindow>(*hub, mode, nullptr, &auction_server, &icon_server);
    }

    // The window with a release zip of 2.0.0 chosen (the fixture has 1.0.0 in both flavours), on
    // the install page.
    MainWindow& window_with_zip() {
        MainWindow& w = open_window();
        script.file = QString::fromStdString(write_release_zip("2.0.0"));
        w.pick_zip();
        // It is unpacked and checked on the first runner.
        EXPECT_TRUE(wait_for_jobs());
        w.show_page(PageId::install);
        return w;
    }

    // A release zip of the suite in that version, without a signed release list beside it (so a
    // build without the release key opens it as a developer build). `change`, when given, changes
    // the zip's layout before it is written.
    std::string write_release_zip(const std::string& version = "2.0.0",
                                  const std::function<void(lw::test::ZipLayout&)>& change = {}) {
        lw::test::ZipLayout layout;
        for (const std::string& name : lw::suite_addon_folders()) {
            lw::test::ZipItem folder;
            folder.name = name + "/";
            layout.items.push_back(folder);
            lw::test::ZipItem toc;
            toc.name = name + "/" + name + ".toc";
            toc.data = lw::test::toc_text(version, name == "Lanternway");
            layout.items.push_back(toc);
            lw::test::ZipItem main;
            main.name = name + "/Main.lua";
            main.data = "-- " + name + " " + version + "\n";
            layout.items.push_back(main);
        }
        if (change) change(layout);
        return temp.write("home/Downloads/CorvaneSuite-" + version + ".zip", lw::test::make_zip(layout));
    }

    // Destroys the window while a worker of it waits at the closed gate, as when the program ends
    // then: its runners wait for their workers as it goes, so the gate opens a moment later from
    // another thread.
    void destroy_window_while_held() {
        std::thread opener([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gated.open_gate();
        });
        window.reset();
        opener.join();
    }

    // Waits until the window's job has completed, and the reads its completion asked for (the
    // cards' views, the look at the archive) with it.
    bool wait_for_jobs() {
        return wait_until([this] { return window->settled(); });
    }

    ScopedEnv env;
    lw::test::TempFolder temp;
    GatedFileSystem gated;
    GameProcess wow;
    lw::test::FixedClock clock{{"2026-01-02_03-04-05"}};
    ScriptedDialogs script;
    // The Auctions page's price server; it answers nothing unless a test says what.
    lw::test::FakePriceFetcher auction_server;
    hubui::auc::test::FakeIconFetcher icon_server;
    std::unique_ptr<hub::Hub> hub;
    std::unique_ptr<MainWindow> window;

private:
    void write_home() {
        const std::string prefix_game = std::string("home/") + game_below_home;
        lw::test::write_flavour(temp, prefix_game + "/_classic_era_",
                                lw::test::FlavourShape().with_suite_version("1.0.0"));
        lw::test::write_flavour(temp, prefix_game + "/_forever_", lw::test::FlavourShape().with_suite_version("1.0.0"));
        const std::string forever = prefix_game + "/_forever_/WTF/Account/";
        const std::string classic = prefix_game + "/_classic_era_/WTF/Account/";
        temp.write(forever + "ACC1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n}\n");
        temp.write(forever + "ACC1/Mistvale/" + markup_name + "/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteCharDB = {\n\t[\"level\"] = 12,\n}\n");
        temp.write(forever + "ACC1/Ashbury/Oldtimer/SavedVariables/Lanternway.lua",
                   "LanternwayCharDB = {\n\t[\"level\"] = 3,\n}\n");
        temp.write(forever + "ACC2/SavedVariables/CorvaneSuite.lua", cut_short_text);
        temp.write(classic + "ACC1/Stonereach/Brom/SavedVariables/CorvaneSuite.lua",
                   "CorvaneSuiteCharDB = {\n\t[\"level\"] = 25,\n}\n");
    }
};

}  // namespace hubui::test
