#pragma once

// Background mode for one game session: the icon in the notification area with its menu, the
// game's process followed through a process handle, the account SavedVariables folders watched,
// and one pass of the hidden main window after each save (look again, send waiting reports,
// refresh prices). When the game has ended it runs one final pass and, a minute after it, quits
// unless the user opened the window or a job runs. Everything runs on the GUI thread.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

class QFileSystemWatcher;
class QMenu;
class QSocketNotifier;
class QSystemTrayIcon;
class QTimer;

namespace hubui {

class MainWindow;

// The runner's waits; the program keeps these values, tests make them short.
struct BackgroundTimings {
    // A pass runs this long after the last change of a burst of writes (and after start).
    int debounce_ms = 5000;
    // After the final pass: quit, or wait this long again while the window is open or a job runs.
    int quit_check_ms = 60000;
    // When the game ends during a pass, the final pass follows this long later.
    int final_delay_ms = 5000;
};

inline constexpr const char* tray_waiting_tip = "Corvane Hub: waiting for your game to save";
inline constexpr const char* tray_finishing_tip = "Corvane Hub: the game has closed; finishing up";

class BackgroundRunner : public QObject {
    Q_OBJECT

public:
    // The window is the runner's Qt parent and is not owned; a pid of 0 or less means no game.
    BackgroundRunner(MainWindow* window, std::string data_folder, int game_pid);
    ~BackgroundRunner() override;
    BackgroundRunner(const BackgroundRunner&) = delete;
    BackgroundRunner& operator=(const BackgroundRunner&) = delete;

    // Before start.
    void set_timings(const BackgroundTimings& timings) { timings_ = timings; }
    // What ends the run; QCoreApplication::quit unless replaced.
    void set_quit(std::function<void()> quit) { quit_ = std::move(quit); }

    // Sets everything up; called once, right after construction.
    void start();

    // --- what tests and the tray look at ---
    // The flavour folder of the followed game ('/' separators); empty until found.
    const QString& game_folder() const { return game_folder_; }
    bool watching() const { return watching_; }
    bool finishing() const { return finishing_; }
    bool pass_running() const { return pass_running_; }
    bool pass_pending() const { return pass_pending_; }
    QStringList watched_folders() const;
    // Null where the desktop has no notification area: the icon is then simply absent.
    QSystemTrayIcon* tray_icon() const { return tray_; }
    QMenu* tray_menu() const { return menu_; }
    const QString& tool_tip() const { return tool_tip_; }
    QTimer* debounce_timer() const { return debounce_; }
    QTimer* quit_check_timer() const { return quit_check_; }
    // The handle the game is followed with: 0 or more while held, negative when there is none.
    std::int64_t process_handle() const { return process_handle_; }

Q_SIGNALS:
    // Around each pass of the window, final or not.
    void pass_started(bool final);
    void pass_finished(bool final);

private:
    void build_tray();
    bool follow_game();
    void watch_saved_variables();
    void finish_up();
    void pass(bool final);
    void pass_done(bool final);
    void quit_check();
    void open_window();
    void pause_until_next_login();
    void set_tool_tip(const QString& tip);

    MainWindow* window_;
    std::string data_folder_;
    int game_pid_;
    QString game_folder_;
    bool watching_ = false;
    bool pass_running_ = false;
    bool pass_pending_ = false;
    bool finishing_ = false;
    // The final pass met a running pass: it runs as soon as that pass is done.
    bool final_waiting_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* debounce_ = nullptr;
    QTimer* quit_check_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    QSocketNotifier* process_notifier_ = nullptr;
    std::int64_t process_handle_ = -1;

    BackgroundTimings timings_;
    std::function<void()> quit_;
    QString tool_tip_;
};

}  // namespace hubui
