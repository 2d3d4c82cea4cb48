#include "ui/app/start_up.h"

#include <QApplication>
#include <QLockFile>

#include <cstdio>
#include <memory>

#include "core/base/folders.h"
#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/wow_process.h"
#include "hub/hub.h"
#include "net/qt_price_fetcher.h"
#include "net/qt_report_poster.h"
#include "ui/app/background_lock.h"
#include "ui/app/display_check.h"
#include "ui/app/launch_args.h"
#include "ui/app/program_icon.h"
#include "ui/background/background_runner.h"
#include "ui/theme/apply.h"
#include "ui/window/after_first_paint.h"
#include "ui/window/main_window.h"

namespace hubui {
namespace {

// A report call never takes longer than this plus the adapter's five seconds of grace.
constexpr int report_transfer_timeout_ms = 15000;
constexpr int price_transfer_timeout_ms = 30000;
// How long a window that is not painted (shown minimised) waits for its icon.
constexpr int icon_wait_ms = 1000;

}  // namespace

hub::HubSetup platform_hub_setup(lw::IFileSystem* fs, lw::IWowProcess* wow, lw::IClock* clock,
                                 const std::string& data_folder) {
    hub::HubSetup setup;
    setup.fs = fs;
    setup.wow = wow;
    setup.clock = clock;
    setup.backups_folder = lw::backups_root();
    setup.data_folder = data_folder;
    setup.temp_folder = lw::temp_folder();
    return setup;
}

int run_corvane_hub(int argc, char** argv) { return run_corvane_hub(argc, argv, RunHooks{}); }

int run_corvane_hub(int argc, char** argv, const RunHooks& hooks) {
    const LaunchArgs args = parse_launch_args(argc, argv);
    if (!display_reachable()) {
        std::fprintf(stderr, "%s\n", no_display_message(argc > 0 && argv[0] != nullptr ? argv[0] : "").c_str());
        return 1;
    }

    // QApplication keeps a reference to argc: it lives in this frame for the whole run.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane Hub"));
    QApplication::setOrganizationName(QString::fromLatin1(organisation_name));
    QApplication::setOrganizationDomain(QString::fromLatin1(organisation_domain));
    QApplication::setStyle(QStringLiteral("Fusion"));
    theme::apply_theme(app);

    const std::string data_folder = lw::data_folder();
    std::unique_ptr<QLockFile> lock;
    if (args.background) {
        // Closing the window opened from the tray must not end the game session's run.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        lock = take_background_lock(QString::fromStdString(data_folder));
        if (!lock) return 0;
    }

    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    std::unique_ptr<lw::IWowProcess> wow = lw::make_real_wow_process();
    std::unique_ptr<lw::IClock> clock = lw::make_system_clock();
    auto hub = std::make_unique<hub::Hub>(platform_hub_setup(fs.get(), wow.get(), clock.get(), data_folder));
    hub->sweep_stale_zip_folders();
    auto window =
        std::make_unique<MainWindow>(*hub, args.background ? MainWindow::Mode::Background : MainWindow::Mode::Normal);
    // The window's tests give it posters of their own; the program reaches the report server and
    // the install-count server.
    window->set_report_poster(std::make_unique<QtReportPoster>(report_transfer_timeout_ms));
    window->set_install_count_poster(std::make_unique<QtReportPoster>(report_transfer_timeout_ms));
    window->set_price_fetcher(std::make_unique<QtPriceFetcher>(price_transfer_timeout_ms));
    if (hooks.window_made) hooks.window_made(*window);
    // In background mode the window stays hidden and the runner follows the game session from the
    // notification area. The window is its Qt parent, but main deletes it first.
    std::unique_ptr<BackgroundRunner> runner;
    if (args.background) {
        // The notification area's icon is the program's.
        QApplication::setWindowIcon(program_icon());
        runner = std::make_unique<BackgroundRunner>(window.get(), data_folder, args.wow_pid);
        runner->set_timings(hooks.background);
        if (hooks.runner_made) hooks.runner_made(*runner);
        runner->start();
    } else {
        // Reading every size of the icon and handing it to the window's frame takes some 6 ms,
        // which the window's first frame need not wait for.
        new AfterFirstPaint(window.get(), icon_wait_ms, [] { QApplication::setWindowIcon(program_icon()); });
        window->show();
    }
    const int code = QApplication::exec();

    // Reverse order: the runner first (its icon hidden, its process handle closed); the window
    // joins its job runners' workers before the Hub and the platform objects they use go; the lock
    // is released last.
    runner.reset();
    window.reset();
    hub.reset();
    clock.reset();
    wow.reset();
    fs.reset();
    lock.reset();
    return code;
}

}  // namespace hubui
