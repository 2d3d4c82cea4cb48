#include "ui/background/background_runner.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

#include <vector>

#include "core/base/game_process.h"
#include "core/base/pause_marker.h"
#include "core/base/wine_paths.h"
#include "ui/window/main_window.h"

namespace hubui {
namespace {

// The base module's buffers for a path.
constexpr std::size_t path_buffer = 4096;

QTimer* make_single_shot(QObject* parent, int ms) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(ms);
    return timer;
}

}  // namespace

BackgroundRunner::BackgroundRunner(MainWindow* window, std::string data_folder, int game_pid)
    : QObject(window), window_(window), data_folder_(std::move(data_folder)), game_pid_(game_pid), quit_([] {
          QCoreApplication::quit();
      }) {}

BackgroundRunner::~BackgroundRunner() {
    delete process_notifier_;
    lw::close_process_handle(process_handle_);
    if (tray_ != nullptr) tray_->hide();
    delete menu_;
}

void BackgroundRunner::start() {
    debounce_ = make_single_shot(this, timings_.debounce_ms);
    connect(debounce_, &QTimer::timeout, this, [this] { pass(false); });
    quit_check_ = make_single_shot(this, timings_.quit_check_ms);
    connect(quit_check_, &QTimer::timeout, this, &BackgroundRunner::quit_check);
    build_tray();

    if (!follow_game()) {
        finish_up();
        return;
    }
    watching_ = true;
    watch_saved_variables();
    // The first pass comes without a save: what the last session left is sent now.
    debounce_->start();
}

void BackgroundRunner::build_tray() {
    menu_ = new QMenu;
    connect(menu_->addAction(QStringLiteral("Open Corvane Hub")), &QAction::triggered, this,
            &BackgroundRunner::open_window);
    connect(menu_->addAction(QStringLiteral("Pause until next login")), &QAction::triggered, this,
            &BackgroundRunner::pause_until_next_login);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] { quit_(); });

    // Without a notification area an icon would be "shown" nowhere; the work goes on all the same.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        tray_->setIcon(icon);
        tray_->setContextMenu(menu_);
    }
    set_tool_tip(QString::fromLatin1(tray_waiting_tip));
    if (tray_ != nullptr) tray_->show();
}

bool BackgroundRunner::follow_game() {
    if (game_pid_ <= 0) return false;
    // The handle first: it holds on to this very process, so a process id given to another
    // program after the game ended can only show up as an ended game, never be followed.
    process_handle_ = lw::open_game_process(game_pid_);
    if (process_handle_ < 0) return false;
    std::vector<char> image(path_buffer);
    std::vector<char> folder(path_buffer);
    if (lw::process_image_path(game_pid_, image.data(), image.size()) != 0 ||
        lw::game_from_exe_path(image.data(), folder.data(), folder.size()) == 0) {
        lw::close_process_handle(process_handle_);
        process_handle_ = -1;
        return false;
    }
    game_folder_ = QString::fromUtf8(folder.data()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    process_notifier_ = new QSocketNotifier(static_cast<qintptr>(process_handle_), QSocketNotifier::Read);
    connect(process_notifier_, &QSocketNotifier::activated, this, [this] { finish_up(); });
    return true;
}

void BackgroundRunner::watch_saved_variables() {
    watcher_ = new QFileSystemWatcher(this);
    // The game's own folder names, found the way Wine finds them (in any letter case).
    const QString accounts =
        QString::fromStdString(lw::resolve_ignoring_case(game_folder_.toStdString(), "WTF/Account"));
    const QStringList entries =
        QDir(accounts).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList folders;
    for (const QString& entry : entries) {
        const QString saved = QString::fromStdString(
            lw::resolve_ignoring_case((accounts + QLatin1Char('/') + entry).toStdString(), "SavedVariables"));
        if (QFileInfo(saved).isDir()) folders.append(saved);
    }
    // The game replaces a saved file by a rename, which drops the file from a file watch: the
    // folders are watched. An account folder made later is not seen in this run.
    if (!folders.isEmpty()) watcher_->addPaths(folders);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!finishing_) debounce_->start();
    });
}

QStringList BackgroundRunner::watched_folders() const {
    return watcher_ != nullptr ? watcher_->directories() : QStringList();
}

void BackgroundRunner::finish_up() {
    if (finishing_) return;
    finishing_ = true;
    watching_ = false;
    debounce_->stop();
    delete watcher_;
    watcher_ = nullptr;
    // Kept until the destructor, silent: it may be the sender of this very call.
    if (process_notifier_ != nullptr) process_notifier_->setEnabled(false);
    set_tool_tip(QString::fromLatin1(tray_finishing_tip));
    if (pass_running_) {
        pass_pending_ = false;
        QTimer::singleShot(timings_.final_delay_ms, this, [this] { pass(true); });
    } else {
        pass(true);
    }
}

void BackgroundRunner::pass(bool final) {
    if (pass_running_) {
        // A final pass waits for the running one instead of being lost: the run must still end.
        if (final) {
            final_waiting_ = true;
        } else {
            pass_pending_ = true;
        }
        return;
    }
    pass_running_ = true;
    Q_EMIT pass_started(final);
    const QPointer<BackgroundRunner> self(this);
    window_->run_background_pass([self, final] {
        if (self) self->pass_done(final);
    });
}

void BackgroundRunner::pass_done(bool final) {
    pass_running_ = false;
    Q_EMIT pass_finished(final);
    if (final) {
        quit_check_->start();
    } else if (final_waiting_) {
        final_waiting_ = false;
        pass(true);
    } else if (pass_pending_ && !finishing_) {
        pass_pending_ = false;
        debounce_->start();
    }
}

void BackgroundRunner::quit_check() {
    // The user opened the window from the tray, or a job still runs: look again later.
    if (window_->isVisible() || !window_->jobs_idle()) {
        quit_check_->start();
        return;
    }
    quit_();
}

void BackgroundRunner::open_window() {
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void BackgroundRunner::pause_until_next_login() {
    // Quits whatever the marker's fate: the helper then starts the hub again at the next game.
    lw::write_pause_marker(data_folder_.c_str());
    quit_();
}

void BackgroundRunner::set_tool_tip(const QString& tip) {
    tool_tip_ = tip;
    if (tray_ != nullptr) tray_->setToolTip(tip);
}

}  // namespace hubui
