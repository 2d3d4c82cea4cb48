// Times opening a large saved file on the Saved data page of the real window on an X server:
//
//   saved_file_open <account> [runs]
//
// Builds the window as main does in normal mode on the home the environment names (a fixture home
// whose WoW Forever account <account> holds the large CorvaneSuite.lua), shows the Saved data page,
// and then, runs times (5 by default): empties the value tree, selects the account's file in the
// Saved files tree as a click would, and waits until the value tree has been painted. Prints per
// run the milliseconds until the tree was filled (the read and the items, which happen inside the
// selection) and until it was painted, then the medians.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/ui/tools/real_window.h"
#include "ui/window/pages/saved_data_page.h"

namespace {

// Notes that the widget it watches was painted.
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: saved_file_open <account> [runs]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication app(argc, argv);
    hubui::tools::style_application(app);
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
    PaintSeen paint;
    values->viewport()->installEventFilter(&paint);

    std::vector<double> filled;
    std::vector<double> painted;
    for (int run = 0; run < runs; ++run) {
        // A non-file item first, so that choosing the file again is a change; then an empty tree.
        page->files_tree()->setCurrentItem(page->files_tree()->topLevelItem(0));
        values->clear();
        hubui::tools::settle_and_paint(window);

        paint.seen = false;
        QElapsedTimer timer;
        timer.start();
        page->files_tree()->setCurrentItem(item);
        filled.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (values->topLevelItemCount() == 0) {
            std::fprintf(stderr, "saved_file_open: the value tree stayed empty\n");
            return 1;
        }
        if (!hubui::tools::wait_until([&paint] { return paint.seen; }, 60000)) {
            std::fprintf(stderr, "saved_file_open: the value tree was not painted\n");
            return 1;
        }
        painted.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        std::printf("run %d: filled %.1f ms, painted %.1f ms\n", run + 1, filled.back(), painted.back());
    }
    std::printf("median: filled %.1f ms, painted %.1f ms\n", median(filled), median(painted));
    return 0;
}
