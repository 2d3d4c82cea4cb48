// Times opening a large saved file on the Saved data page of the real window on an X server:
//
//   saved_file_open <account> [runs]
//
// Builds the window as main does in normal mode on the home the environment names (a fixture home
// whose WoW Forever account <account> holds the large CorvaneSuite.lua), shows the Saved data page,
// and then, runs times (5 by default): empties the value tree, selects the account's file in the
// Saved files tree as a click would, and waits until the value tree has been filled and painted.
// A timer ticking every 10 ms on the GUI thread gives the longest gap between two ticks from the
// click until then: 10 ms is an idle window, everything above it is time the window could not
// paint or answer. Prints per run that stall and the milliseconds until the tree was filled and
// until it was painted, then the medians.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_median.h"
#include "bench/stall_ticker.h"
#include "tests/ui/tools/real_window.h"
#include "ui/window/pages/saved_data_page.h"

namespace {

// Notes that the value tree was painted with items in it.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(const QTreeWidget* tree) : tree_(tree) {}
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && tree_->topLevelItemCount() > 0) seen = true;
        return false;
    }

private:
    const QTreeWidget* tree_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: saved_file_open <account> [runs]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication app(argc, argv);
    hubui::tools::style_application(app);
    bench::StallTicker ticker;
    hubui::tools::RealWindow real;
    hubui::MainWindow& window = real.window();
    if (!hubui::tools::show_and_wait_exposed(window, 60000)) {
        std::fprintf(stderr, "saved_file_open: the window was not shown\n");
        return 1;
    }
    window.show_page(hubui::PageId::saved_data);
    hubui::SavedDataPage* page = window.saved_data_page();
    QTreeWidgetItem* item = hubui::tools::account_file_item(window, lw::Flavor::forever, argv[1]);
    if (item == nullptr) {
        std::fprintf(stderr, "saved_file_open: WoW Forever has no saved file of account %s\n", argv[1]);
        return 1;
    }
    QTreeWidget* values = page->values();
    PaintSeen paint(values);
    values->viewport()->installEventFilter(&paint);

    std::vector<double> stalls;
    std::vector<double> filled;
    std::vector<double> painted;
    for (int run = 0; run < runs; ++run) {
        // A non-file item first, so that choosing the file again is a change; then an empty tree.
        page->files_tree()->setCurrentItem(page->files_tree()->topLevelItem(0));
        values->clear();
        hubui::tools::wait_until([] { return false; }, 300);
        hubui::tools::settle_and_paint(window);

        paint.seen = false;
        ticker.reset();
        QElapsedTimer timer;
        timer.start();
        page->files_tree()->setCurrentItem(item);
        if (!hubui::tools::wait_until([values] { return values->topLevelItemCount() > 0; }, 60000)) {
            std::fprintf(stderr, "saved_file_open: the value tree stayed empty\n");
            return 1;
        }
        filled.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!hubui::tools::wait_until([&paint] { return paint.seen; }, 60000)) {
            std::fprintf(stderr, "saved_file_open: the value tree was not painted\n");
            return 1;
        }
        painted.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        stalls.push_back(ticker.longest_ms());
        std::printf("run %d: longest stall %.1f ms, filled %.1f ms, painted %.1f ms\n", run + 1, stalls.back(),
                    filled.back(), painted.back());
    }
    std::printf("median: longest stall %.1f ms, filled %.1f ms, painted %.1f ms\n", median_of(stalls),
                median_of(filled), median_of(painted));
    return 0;
}
