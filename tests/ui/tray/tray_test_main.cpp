// The tray tests run in an X session of their own, where a test may start a real tray host. The
// application object is made on that display; listing the tests needs neither.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "tests/ui/tray/x_session.h"
#include "ui/app/program_icon.h"
#include "ui/theme/apply.h"

namespace hubui::test {
namespace {
XSession* session = nullptr;
}  // namespace

XSession& x_session() { return *session; }

}  // namespace hubui::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    hubui::test::XSession x;
    hubui::test::session = &x;
    if (x.ready()) {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        // The tests skip (or fail under CI); the application object still needs a platform.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    unsetenv("WAYLAND_DISPLAY");
    // No session bus: the icon goes the X11 way, through the tray host's embedding protocol.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane Hub"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // As the program does: the tray icon shows the window icon.
    QApplication::setWindowIcon(hubui::program_icon());
    hubui::theme::apply_theme(app);
    return RUN_ALL_TESTS();
}
