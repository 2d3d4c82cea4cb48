// The runner's icon in a real notification area: Debian's tray host trayer runs in the test's own
// X session, the icon is embedded there, and its menu opens on a right click. A screenshot of the
// whole screen with the menu open is written to the build folder for people to look at. Without a
// tray host the icon is absent and the runner does the same work.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

#include <memory>
#include <set>

#include "tests/support/ci.h"
#include "tests/ui/support/window_fixture.h"
#include "tests/ui/tray/x_session.h"
#include "ui/background/background_runner.h"

namespace hubui {
namespace {

class TrayTest : public test::WindowTest {
protected:
    void SetUp() override {
        if (!test::x_session().ready()) {
            if (lw::test::running_under_ci()) FAIL() << test::x_session().error() << " (CI)";
            GTEST_SKIP() << test::x_session().error();
        }
    }
    ~TrayTest() override {
        runner.reset();
        if (host.state() != QProcess::NotRunning) {
            host.kill();
            host.waitForFinished(30000);
        }
    }
    // trayer across the top of the screen, as a panel would hold the notification area.
    bool start_tray_host() {
        host.start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("left"),
                    QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                    QStringLiteral("240"), QStringLiteral("--height"), QStringLiteral("32")});
        if (!host.waitForStarted(30000)) return false;
        return test::wait_until([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    }
    BackgroundRunner& start_runner() {
        open_window();
        runner = std::make_unique<BackgroundRunner>(window.get(), data(), 0);
        BackgroundTimings timings;
        timings.quit_check_ms = 200;
        runner->set_timings(timings);
        runner->set_quit([this] { ++quits; });
        QObject::connect(runner.get(), &BackgroundRunner::pass_finished, [this](bool final) {
            if (final) ++final_passes;
        });
        runner->start();
        return *runner;
    }

    // The window Qt embeds in the tray host for the icon.
    static QWidget* icon_window() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("QSystemTrayIconSys") && top->isVisible()) return top;
        }
        return nullptr;
    }

    QProcess host;
    std::unique_ptr<BackgroundRunner> runner;
    int quits = 0;
    int final_passes = 0;
};

TEST_F(TrayTest, WithoutATrayHostTheIconIsAbsentAndTheRunnerStillPassesAndQuits) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    BackgroundRunner& r = start_runner();
    EXPECT_EQ(r.tray_icon(), nullptr);
    EXPECT_EQ(r.tray_menu()->actions().size(), 4);
    ASSERT_TRUE(test::wait_until([&] { return quits > 0; }));
    EXPECT_EQ(final_passes, 1);
}

TEST_F(TrayTest, WithATrayHostTheIconAppearsAndItsMenuOpens) {
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) {
        if (lw::test::running_under_ci()) FAIL() << "trayer is not installed (CI)";
        GTEST_SKIP() << "trayer is not installed (Debian's package trayer)";
    }
    ASSERT_TRUE(start_tray_host());
    BackgroundRunner& r = start_runner();
    QSystemTrayIcon* icon = r.tray_icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->contextMenu(), r.tray_menu());
    EXPECT_EQ(icon->toolTip(), tray_finishing_tip) << "no game given: the run is finishing";
    EXPECT_FALSE(icon->icon().isNull());

    // Embedded by the host: the icon has a place on the screen, inside the host's panel.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(test::wait_until([&] { return icon->geometry().isValid() && !icon->geometry().isEmpty(); }));
    const QRect place = icon->geometry();
    EXPECT_TRUE(screen.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                        << place.height();
    EXPECT_LE(place.bottom(), 32) << "in the panel at the top of the screen";

    // The menu: its three entries and the separator before "Quit".
    QStringList texts;
    for (const QAction* action : r.tray_menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts, (QStringList{"Open Corvane Hub", "Pause until next login", "|", "Quit"}));

    // A right click on the embedded icon opens it, as a user would. The host may dock the icon
    // once more while its panel settles: the icon's own window is taken once it stays the same.
    QPointer<QWidget> embedded;
    QElapsedTimer same_since;
    same_since.start();
    ASSERT_TRUE(test::wait_until([&] {
        QWidget* now = icon_window();
        if (now != embedded.data()) {
            embedded = now;
            same_since.restart();
        }
        return embedded != nullptr && same_since.elapsed() > 1000;
    })) << "the icon's own window";
    QTest::mousePress(embedded, Qt::RightButton, {}, embedded->rect().center());
    ASSERT_TRUE(test::wait_until([&] {
        return r.tray_menu()->isVisible() && r.tray_menu()->windowHandle() != nullptr &&
               r.tray_menu()->windowHandle()->isExposed();
    }));
    // Drawn before it is taken.
    test::wait_until([] { return false; }, 200);
    ASSERT_TRUE(r.tray_menu()->isVisible());

    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(CORVANE_TRAY_SHOT), "PNG"));
    // The icon is drawn: more than one colour where it sits.
    const QImage image = shot.toImage();
    std::set<QRgb> colours;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3u);
    // The open menu is drawn below the icon.
    const QRect menu = r.tray_menu()->geometry();
    EXPECT_TRUE(screen.intersects(menu));

    r.tray_menu()->hide();
    r.tray_menu()->actions()[3]->trigger();
    EXPECT_GE(quits, 1);
    runner.reset();
}

}  // namespace
}  // namespace hubui
