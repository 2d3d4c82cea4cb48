// The heat-map cell's sizes, the splitter that reports its resizes and the width watcher.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "tests/ui/auction/support/qt_print.h"
#include "ui/auction/widgets/heat_frame.h"
#include "ui/auction/widgets/resize_splitter.h"
#include "ui/auction/widgets/width_watcher.h"

namespace hubui::auc {
namespace {

TEST(HeatFrame, IsAtLeast86PixelsHighAndNeverHintsBelowItsMinimum) {
    HeatFrame empty;
    // A frame without any content still has the full minimum height, so 86 is a floor and does not
    // come from a layout.
    EXPECT_EQ(empty.minimumSizeHint().height(), 86);
    EXPECT_GE(empty.sizeHint().height(), 86);
    EXPECT_GE(empty.sizeHint().width(), empty.minimumSizeHint().width());

    // Content taller than 86 pixels keeps its own height.
    HeatFrame tall;
    auto* column = new QVBoxLayout(&tall);
    auto* label = new QLabel(QStringLiteral("Herbs"));
    // Forces the layout's own minimum above the floor of 86, so the larger of the two must win.
    label->setMinimumHeight(140);
    column->addWidget(label);
    EXPECT_GE(tall.minimumSizeHint().height(), 140);
    EXPECT_GE(tall.sizeHint().height(), tall.minimumSizeHint().height());
}

TEST(ResizeSplitter, SaysWhenItWasResizedAfterItsOwnHandling) {
    ResizeSplitter splitter(Qt::Horizontal);
    auto* left = new QLabel(QStringLiteral("left"));
    splitter.addWidget(left);
    splitter.addWidget(new QLabel(QStringLiteral("right")));
    std::vector<int> widths_seen;
    // Adds up the pane widths at the moment of the call. Called before the splitter's own
    // handling, it would record the sum for the old width.
    splitter.set_on_resize([&] { widths_seen.push_back(splitter.sizes().at(0) + splitter.sizes().at(1)); });
    splitter.resize(400, 100);
    splitter.show();
    QApplication::processEvents();
    ASSERT_FALSE(widths_seen.empty());
    // The panes were already laid out for the new width when it was called.
    EXPECT_EQ(widths_seen.back(), 400 - splitter.handleWidth());
    // Showing the splitter may have reported more than once, so the count is taken here and just
    // the single resize that follows must add exactly one.
    const std::size_t before = widths_seen.size();
    splitter.resize(600, 100);
    QApplication::processEvents();
    EXPECT_EQ(widths_seen.size(), before + 1);
    EXPECT_EQ(widths_seen.back(), 600 - splitter.handleWidth());
    // An empty callback switches the reports off; the next resize must neither crash nor record
    // anything.
    splitter.set_on_resize({});
    splitter.resize(300, 100);
    QApplication::processEvents();
    EXPECT_EQ(widths_seen.size(), before + 1);
}

TEST(WidthWatcher, ReportsEachNewWidthAndLetsTheEventThrough) {
    std::vector<int> widths;
    WidthWatcher watcher([&](int width) { widths.push_back(width); });
    QWidget watched;
    watched.installEventFilter(&watcher);
    watched.resize(530, 80);
    watched.show();
    QApplication::processEvents();
    watched.resize(529, 80);
    QApplication::processEvents();
    // At least two, not exactly two, since showing the widget may bring resize events of its own.
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths.back(), 529);
    EXPECT_EQ(watched.width(), 529);

    // Handed straight to the filter while the widget stays 529 wide, so the 100 reported can only
    // come from the event's new size.
    QResizeEvent resize(QSize(100, 10), QSize(529, 80));
    EXPECT_FALSE(watcher.eventFilter(&watched, &resize));
    EXPECT_EQ(widths.back(), 100);
    // Events other than resizes are passed on without a report. Returning false is what lets the
    // widget still handle them.
    QEvent other(QEvent::Show);
    const std::size_t before = widths.size();
    EXPECT_FALSE(watcher.eventFilter(&watched, &other));
    EXPECT_EQ(widths.size(), before);
}

}  // namespace
}  // namespace hubui::auc
