// The longest time the window's GUI thread is away from its event loop while it works with a
// large archive of deaths and sessions and large saved files:
//
//   window_stall
//
// Builds the window as main does in normal mode on the home the environment names (a fixture home
// whose archive and saved files the caller made large), with a timer ticking every 10 ms, and
// prints for each step the longest gap between two ticks: a gap of 10 ms is an idle window, and
// everything above it is time the window could not paint or answer the user. The steps:
//
//   build and show      the window built and shown, then its start-up work (the first look at the
//                       archive, which reads every saved file once)
//   open the page       "Sessions and deaths" selected as a click would
//   timed look again    the look-again timer fires while the page is shown; nothing changed
//   look after a save   every saved file touched, as the game does when it saves, then the timer
//   look, one death new a new character's saved file with a death, then the timer: the table
//                       shows the archive again
//   shown               the page resized to the window's minimum and back, both tables scrolled to
//                       their ends and back
//   refresh after a job every panel refreshed as after a job's completion (the reports card's dry
//                       pass among them), then the prices card's view
//   open Backups        a journal of 2000 lines (the most it keeps), then "Backups" selected as a
//                       click would: the page reads the journal and shows it
//   Backups shown       the page resized to the window's minimum and back, the journal scrolled to
//                       its end and back
//   journal refilled    2000 other lines, as after a job with the journal full (each new line drops
//                       the oldest, so every row changes), shown again; once at the window's size
//   refilled at min     and once at its minimum
//
// and then, for reference, how long each of the Hub's reads behind those steps takes alone.
//
// Each step waits until the window's first job runner is idle and then a further second, so work
// that a step hands to a worker is done (and its completion shown) within its own step.

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/stall_ticker.h"
#include "tests/ui/tools/real_window.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/sessions_page.h"

namespace {

// Lets the window work for `ms` milliseconds after its first runner is idle.
bool settle(hubui::MainWindow& window, int ms) {
    if (!hubui::tools::wait_until([&window] { return window.jobs_idle(); }, 600000)) return false;
    hubui::tools::wait_until([] { return false; }, ms);
    return true;
}

// Every saved file of the last scan, with a newer write time, as after the game saved them.
int touch_saved_files(hub::Hub& hub) {
    std::vector<lw::SavedVarsFile> files;
    for (const hub::GameFolder& folder : hub.scan()->games) {
        for (const hub::GameRecord& record : folder.records) {
            for (const hub::GameAccount& account : record.accounts) {
                files.insert(files.end(), account.files.begin(), account.files.end());
                for (const hub::GameCharacter& character : account.characters)
                    files.insert(files.end(), character.files.begin(), character.files.end());
            }
        }
    }
    int touched = 0;
    for (const lw::SavedVarsFile& file : files) {
        std::error_code ec;
        const std::filesystem::path path = file.path_on_disk(hub.setup.fs);
        const auto then = std::filesystem::last_write_time(path, ec);
        if (ec) continue;
        std::filesystem::last_write_time(path, then + std::chrono::seconds(5), ec);
        if (!ec) ++touched;
    }
    return touched;
}

// A new character's saved file with one death, as after the game saved a new character.
bool add_a_death(hub::Hub& hub) {
    const std::shared_ptr<const hub::GameScan> scan = hub.scan();
    if (scan->games.empty()) return false;
    const std::filesystem::path folder =
        std::filesystem::path(scan->games.front().path) / "_forever_/WTF/Account/ACCT1/Ashbury/Dara/SavedVariables";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::FILE* out = std::fopen((folder / "CorvaneSuite.lua").c_str(), "wb");
    if (out == nullptr) return false;
    const char text[] =
        "CorvaneSuiteCharDB = {\n\t[\"deathLog\"] = {\n\t\t[\"list\"] = {\n"
        "\t\t\t{ [\"t\"] = 1767900000, [\"level\"] = 7, [\"zone\"] = \"Mistfen Marsh\" },\n\t\t},\n\t},\n}\n";
    const bool written = std::fwrite(text, 1, sizeof text - 1, out) == sizeof text - 1;
    return std::fclose(out) == 0 && written;
}

// The look-again timer fired once, soon, as it does every minute.
bool fire_look_again_timer(hubui::MainWindow& window) {
    QTimer* timer = window.look_again_timer();
    int fired = 0;
    const QMetaObject::Connection seen = QObject::connect(timer, &QTimer::timeout, [&fired] { ++fired; });
    const int interval = timer->interval();
    timer->start(50);
    const bool ok = hubui::tools::wait_until([&fired] { return fired > 0; }, 60000);
    timer->start(interval);
    QObject::disconnect(seen);
    return ok;
}

// A journal of `count` lines as the jobs write them, oldest first, numbered from `first`: every kind
// the program writes, results of one and two words, details from a few words to a long install line.
bool write_journal(hub::Hub& hub, int first, int count) {
    static const char* const kinds[] = {"snapshot",  "install",        "restore",
                                        "first-run", "Auction prices", "Send problem reports"};
    static const char* const results[] = {"ok", "ok", "ok", "wow-running", "backup-failed", "nothing-to-copy"};
    static const char* const details[] = {
        "snapshot made, 4 file(s) (snap-2026-01-02_10-00-00)",
        "Corvane Zovor 2.0.1 into _classic_era_ and _forever_ at /home/player/Games/World of Warcraft: installed and "
        "checked, every file read back the same (backup: /home/player/Documents/Lanternway Backups/install-2026).",
        "CorvaneSuiteDB from snap-2026-01-02_10-00-00 in _forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua: "
        "put back.",
        "1 price file(s) written for WoW Forever (Interface/AddOns/CorvaneSuite_Plans).",
        "2 report(s) sent.",
    };
    std::string text;
    for (int i = first; i < first + count; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-%02d-%02d_%02d-%02d-%02d", 1 + i / 50000 % 12, 1 + i / 1440 % 28,
                      i / 60 % 24, i % 60, i * 7 % 60);
        text += std::string(stamp) + "\t" + kinds[i % std::size(kinds)] + "\t" + results[i % std::size(results)] +
                "\t" + details[i % std::size(details)] + " (line " + std::to_string(i) + ")\n";
    }
    std::FILE* out = std::fopen((hub.setup.data_folder + "/journal.log").c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

void scroll_to_ends(QTableView* table) {
    QScrollBar* bar = table->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    bar->setValue(0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    hubui::tools::style_application(app);
    bench::StallTicker ticker;
    struct Step {
        const char* name;
        double longest_ms;
    };
    std::vector<Step> steps;
    const auto done = [&](const char* name) {
        steps.push_back({name, ticker.longest_ms()});
        std::printf("%-20s %10.1f ms\n", name, steps.back().longest_ms);
        std::fflush(stdout);
        ticker.reset();
    };

    // Built from the event loop, so that the ticker measures the build as one gap.
    std::unique_ptr<hubui::tools::RealWindow> real;
    QTimer::singleShot(0, [&real] { real = std::make_unique<hubui::tools::RealWindow>(); });
    hubui::tools::wait_until([&real] { return real != nullptr; }, 600000);
    hubui::MainWindow& window = real->window();
    if (!hubui::tools::show_and_wait_exposed(window, 600000) || !settle(window, 1000)) {
        std::fprintf(stderr, "window_stall: the window was not shown\n");
        return 1;
    }
    done("build and show");

    window.show_page(hubui::PageId::sessions);
    if (window.current_page() != hubui::PageId::sessions || !settle(window, 1500)) {
        std::fprintf(stderr, "window_stall: the page did not open\n");
        return 1;
    }
    const int deaths = window.sessions_page()->deaths_table()->model()->rowCount();
    const int sessions = window.sessions_page()->sessions_table()->model()->rowCount();
    done("open the page");

    if (!fire_look_again_timer(window) || !settle(window, 1000)) return 1;
    done("timed look again");

    const int touched = touch_saved_files(real->hub());
    if (!fire_look_again_timer(window) || !settle(window, 1000)) return 1;
    done("look after a save");

    if (!add_a_death(real->hub()) || !fire_look_again_timer(window) || !settle(window, 1000)) return 1;
    const int deaths_after = window.sessions_page()->deaths_table()->model()->rowCount();
    done("look, one death new");

    const QSize size = window.size();
    window.resize(window.minimumSize());
    settle(window, 500);
    scroll_to_ends(window.sessions_page()->deaths_table());
    scroll_to_ends(window.sessions_page()->sessions_table());
    window.resize(size);
    settle(window, 1000);
    done("shown");

    window.refresh_panels();
    settle(window, 500);
    window.refresh_prices_card();
    settle(window, 1000);
    done("refresh after a job");

    // The journal's writes are the jobs' own, on their worker: they are left out of the steps.
    const int journal_lines = lw::journal_hub_limit;
    if (!write_journal(real->hub(), 0, journal_lines)) {
        std::fprintf(stderr, "window_stall: the journal could not be written\n");
        return 1;
    }
    ticker.reset();
    window.show_page(hubui::PageId::backups);
    if (window.current_page() != hubui::PageId::backups || !settle(window, 1500)) {
        std::fprintf(stderr, "window_stall: the Backups page did not open\n");
        return 1;
    }
    QTableView* journal = window.backups_page()->journal();
    const int journal_rows = journal->model()->rowCount();
    done("open Backups");

    window.resize(window.minimumSize());
    settle(window, 500);
    scroll_to_ends(journal);
    window.resize(size);
    settle(window, 1000);
    done("Backups shown");

    if (!write_journal(real->hub(), journal_lines, journal_lines)) return 1;
    ticker.reset();
    window.refresh_journal();
    settle(window, 1000);
    done("journal refilled");

    window.resize(window.minimumSize());
    settle(window, 500);
    if (!write_journal(real->hub(), 2 * journal_lines, journal_lines)) return 1;
    ticker.reset();
    window.refresh_journal();
    settle(window, 1000);
    done("refilled at min");
    window.resize(size);
    settle(window, 500);

    // What each of those reads costs by itself, called directly on this thread: the work that
    // the window must not do on its GUI thread when it takes more than a frame or two.
    std::printf("\n%-36s %10s\n", "the Hub's reads, each alone", "ms");
    hub::Hub& hub = real->hub();
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    const auto time_call = [](const char* name, const std::function<void()>& call) {
        QElapsedTimer timer;
        timer.start();
        call();
        std::printf("%-36s %10.1f\n", name, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    };
    time_call("Hub::archive_view", [&hub] { (void)hub.archive_view(); });
    time_call("Hub::refresh_archive, nothing changed", [&hub] { (void)hub.refresh_archive(); });
    touch_saved_files(hub);
    time_call("Hub::refresh_archive after a save", [&hub] { (void)hub.refresh_archive(); });
    time_call("Hub::reports_view", [&hub, now] { (void)hub.reports_view(now); });
    time_call("Hub::prices_view", [&hub, now] { (void)hub.prices_view(now); });
    std::printf("\n");

    double longest = 0;
    for (const Step& step : steps)
        if (std::string(step.name) != "build and show") longest = std::max(longest, step.longest_ms);
    std::printf(
        "rows shown: %d deaths (%d after the new one), %d sessions, %d journal lines; saved files touched: %d\n",
        deaths, deaths_after, sessions, journal_rows, touched);
    std::printf("longest stall once the window is shown: %.1f ms (target below 100 ms)\n", longest);
    return 0;
}
