#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>

#include <memory>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/after_first_paint.h"

namespace hubui {
namespace {

// A widget that counts its paints, to tell whether the call came after the frame or within it.
class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The call waits for the first paint and comes after it, not inside it; it runs once however often
// the widget is painted again.
TEST(AfterFirstPaint, RunsOnceRightAfterTheFirstPaint) {
    CountingWidget widget;
    int runs = 0;
    int paints_seen = -1;
    auto* after = new AfterFirstPaint(&widget, 60000, [&] {
        ++runs;
        paints_seen = widget.paints;
    });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing before the widget is painted";
    widget.show();
    ASSERT_TRUE(test::wait_until([&] { return runs > 0; }));
    EXPECT_TRUE(after->done());
    EXPECT_EQ(paints_seen, 1) << "after the first frame was painted whole";
    widget.repaint();
    widget.hide();
    widget.show();
    QApplication::processEvents();
    after->run();
    EXPECT_EQ(runs, 1);
}

// A widget that is never painted (hidden, or shown minimised) still gets the call, after the wait;
// and a call asked for before either runs at once, and only then.
TEST(AfterFirstPaint, RunsAfterTheWaitWhenNoPaintComesOrAtOnceWhenAsked) {
    {
        QWidget widget;
        int runs = 0;
        QElapsedTimer clock;
        clock.start();
        new AfterFirstPaint(&widget, 50, [&runs] { ++runs; });
        ASSERT_TRUE(test::wait_until([&] { return runs > 0; }));
        EXPECT_GE(clock.elapsed(), 50);
        EXPECT_EQ(runs, 1);
    }
    {
        CountingWidget widget;
        int runs = 0;
        auto* after = new AfterFirstPaint(&widget, 60000, [&runs] { ++runs; });
        after->run();
        EXPECT_EQ(runs, 1);
        widget.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(runs, 1);
    }
}

// The widget goes first: the call is dropped with it.
TEST(AfterFirstPaint, NothingRunsOnceTheWidgetIsGone) {
    int runs = 0;
    {
        auto widget = std::make_unique<CountingWidget>();
        new AfterFirstPaint(widget.get(), 20, [&runs] { ++runs; });
        widget->show();
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        QApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace hubui
