// The longest time the window's GUI thread is away from its event loop while a player opens every
// page of the navigation in turn, on the real window of an X server:
//
//   window_walk [rounds]
//
// Builds the window as main does in normal mode on the home the environment names (a fixture home
// that the caller made large: a long archive of deaths and sessions, a large account file and
// many characters), with a timer ticking every 10 ms on the GUI thread, and shows it. Then, rounds
// times (2 by default), it selects every row of the navigation list in order, as a click does, and
// keeps each page for the time it needs: until the window's first runner, the auctions controller
// and every page's own reader have nothing left to do, and then a further 1.5 s. It prints for
// each page the longest gap between two ticks while it was shown, per round: 10 ms is an idle
// window, everything above it is time the window could not paint or answer the player. The first
// round opens each page for the first time (a page is built when it is first shown); the later
// rounds come back to pages already built. Target: every gap below 100 ms.
//
// Before the walk it prints the gap of the start itself: the window built and shown, and its
// start-up work (the first look at the archive and the two cards' views, on the first runner).

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/stall_ticker.h"
#include "tests/ui/tools/real_window.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/window/main_window.h"

namespace {

using hubui::MainWindow;
using hubui::PageId;

constexpr int settle_ms = 1500;
// A page's own worker has 10 minutes, whatever the machine: a walk that waits longer reports it.
constexpr int work_timeout_ms = 600000;

// Nothing the window started is still running or waiting: its first runner and the controller's.
bool window_settled(MainWindow& window) {
    if (!window.settled()) return false;
    // Asked only once the page is built: the accessor would put it into the stack.
    return !window.page_built(PageId::auctions) || window.auctions()->settled();
}

// The page's work is done (its workers' results shown), then the window idles for settle_ms.
bool settle(MainWindow& window) {
    if (!hubui::tools::wait_until([&window] { return window_settled(window); }, work_timeout_ms)) return false;
    // A page's own reader (Muster, the planners, Send to game) hands its result to the GUI thread
    // within this; then the window must be settled again.
    hubui::tools::wait_until([] { return false; }, settle_ms);
    return hubui::tools::wait_until([&window] { return window_settled(window); }, work_timeout_ms);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    QApplication app(argc, argv);
    hubui::tools::style_application(app);
    bench::StallTicker ticker;

    // Built from the event loop, so that the ticker measures the build as one gap.
    std::unique_ptr<hubui::tools::RealWindow> real;
    QTimer::singleShot(0, [&real] { real = std::make_unique<hubui::tools::RealWindow>(); });
    hubui::tools::wait_until([&real] { return real != nullptr; }, work_timeout_ms);
    MainWindow& window = real->window();
    if (!hubui::tools::show_and_wait_exposed(window, work_timeout_ms) || !settle(window)) {
        std::fprintf(stderr, "window_walk: the window was not shown\n");
        return 1;
    }
    std::printf("%-24s %9.1f ms\n", "start (build and show)", ticker.longest_ms());

    QListWidget* nav = window.navigation();
    const int rows = nav->count();
    // longest[row][round]
    std::vector<std::vector<double>> longest(static_cast<std::size_t>(rows));
    for (int round = 0; round < rounds; ++round) {
        for (int row = 0; row < rows; ++row) {
            // "Your game" is shown at the start: its first visit comes from the last page of the
            // round before, in the second round.
            if (round == 0 && row == 0) {
                longest[0].push_back(-1);
                continue;
            }
            ticker.reset();
            nav->setCurrentRow(row);
            const bool shown = window.current_page() == window.page_at(row);
            if (!shown || !settle(window)) {
                std::fprintf(stderr, "window_walk: \"%s\" did not open or did not settle\n",
                             nav->item(row)->text().toUtf8().constData());
                return 1;
            }
            longest[static_cast<std::size_t>(row)].push_back(ticker.longest_ms());
        }
        // The next round begins on the last page; "Your game" is then opened as a player comes
        // back to it.
        ticker.reset();
        nav->setCurrentRow(0);
        if (!settle(window)) return 1;
        if (round == 0) longest[0][0] = ticker.longest_ms();
    }

    std::printf("\n%-24s", "page (longest gap, ms)");
    for (int round = 0; round < rounds; ++round)
        std::printf(" %9s", round == 0 ? "first" : (round == 1 ? "second" : "again"));
    std::printf("\n");
    double worst_first = 0;
    double worst_again = 0;
    std::string worst_first_page;
    std::string worst_again_page;
    for (int row = 0; row < rows; ++row) {
        const std::string name = nav->item(row)->text().toStdString();
        std::printf("%-24s", name.c_str());
        for (int round = 0; round < rounds; ++round) {
            const double ms = longest[static_cast<std::size_t>(row)][static_cast<std::size_t>(round)];
            std::printf(" %9.1f", ms);
            double& worst = round == 0 ? worst_first : worst_again;
            std::string& page = round == 0 ? worst_first_page : worst_again_page;
            if (ms > worst) {
                worst = ms;
                page = name;
            }
        }
        std::printf("\n");
    }
    std::printf("\nlongest gap, first visit: %.1f ms (%s)\n", worst_first, worst_first_page.c_str());
    if (rounds > 1) std::printf("longest gap, later visits: %.1f ms (%s)\n", worst_again, worst_again_page.c_str());
    std::printf("target: every gap below 100 ms\n");
    return 0;
}
