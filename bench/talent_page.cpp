// How long a click on the Talent planner takes to show: from the mouse press on a cell until the
// page has painted the trees, the points line and the order list again. The page is built
// offscreen on a Hub without games, with the shipped talent data; the clicks fill every class's
// plan to 51 points, one allowed talent after another, and take the points back with right
// clicks, class after class, as long as the runs last.
//
//   talent_page [clicks]
//
// Prints the median, the 95th percentile and the worst click-to-repaint time; the target is one
// frame (16 ms).

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_median.h"
#include "bench/paint_counter.h"
#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/wow_process.h"
#include "hub/hub.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/pages/talents/talent_tree_view.h"

namespace {

struct ClickTime {
    double handled_ms = 0;  // the page's own work: the rules, the texts, the order list
    double shown_ms = 0;    // and the paint after it
};

// A press and release at the cell's centre; the time until the next paint of its view is done.
ClickTime click(hubui::TalentTreeView* view, int talent, bool right, PaintCounter& counter) {
    const QPointF at(hubui::talent_cell_rect(*view, talent).center());
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    const int before = counter.paints;
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    ClickTime time;
    time.handled_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The paint runs inside the event loop's pass that delivers the update request.
    while (counter.paints == before)
        QApplication::processEvents();
    time.shown_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return time;
}

// The first talent, tree after tree, that takes a rank now; 0 when none does.
int next_talent(const hub::TalentBuild& build) {
    for (const hub::TalentTree& tree : build.talent_class->trees) {
        for (const int talent : tree.talents) {
            if (build.check_add(talent).code == 0) return talent;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (clicks < 1) {
        std::fprintf(stderr, "usage: %s [clicks]\n", argv[0]);
        return 2;
    }

    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    const std::unique_ptr<lw::IWowProcess> wow = lw::make_real_wow_process();
    const std::unique_ptr<lw::IClock> clock = lw::make_system_clock();
    hub::HubSetup setup;
    setup.fs = fs.get();
    setup.wow = wow.get();
    setup.clock = clock.get();
    hub::Hub hub(setup);
    hubui::TalentPage page(hub);
    page.resize(1180, 700);
    page.show();
    QApplication::processEvents();
    if (page.build() == nullptr) {
        std::fprintf(stderr, "the page has no talent plan to click on\n");
        return 1;
    }

    PaintCounter counter;
    for (int tree = 0; tree < 3; ++tree)
        page.tree_view(tree)->installEventFilter(&counter);
    auto* classes = page.findChild<QComboBox*>(QStringLiteral("talentClass"));

    std::vector<double> times;
    std::vector<double> handled;
    times.reserve(static_cast<std::size_t>(clicks));
    bool filling = true;
    int class_index = 0;
    while (static_cast<int>(times.size()) < clicks) {
        const hub::TalentBuild& build = *page.build();
        const int talent = filling ? next_talent(build) : (build.spent.empty() ? 0 : build.spent.back());
        if (talent == 0) {
            if (!filling) {
                class_index = (class_index + 1) % classes->count();
                classes->setCurrentIndex(class_index);
                QApplication::processEvents();
            }
            filling = !filling;
            continue;
        }
        const hub::Talent* found = build.talent_class->find_talent(talent);
        const ClickTime time = click(page.tree_view(found->tree), talent, !filling, counter);
        times.push_back(time.shown_ms);
        handled.push_back(time.handled_ms);
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = median_of(times);
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    const double worst = sorted.back();
    std::printf("%d clicks over %d classes, page 1180x700 offscreen\n", clicks, classes->count());
    std::printf("click to repaint: median %.3f ms, 95th percentile %.3f ms, worst %.3f ms\n", median, p95, worst);
    std::printf("of it the page's handling before the paint: median %.3f ms\n", median_of(handled));
    std::printf("worst %.3f ms (target < 16 ms: %s)\n", worst, worst < 16.0 ? "met" : "MISSED");
    return 0;
}
