#pragma once

// The one window of Corvane Hub: the navigation list, the page stack, and a status bar shown only
// while a job runs. It owns the first job runner (install, back up, put back, the note); while
// that runner is busy every handler that reads or changes the Hub's files returns at once, page
// changes are ignored and the window refuses to close. Everything here runs on the GUI thread;
// the runner's completions reach it through post_queued.

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "core/text/text_block.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "ui/window/page_ids.h"

class QCloseEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QStackedWidget;
class QTimer;

namespace hubui {

class AboutPage;
class BackupsPage;
class ChatPanel;
class GettingStartedPage;
class HomePage;
class InstallPage;
class RestorePage;
class SavedDataPage;
class SessionsPage;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class Mode { Normal = 0, Background = 1 };

    // Background mode builds the same window hidden and starts no timer and no start-up pass.
    MainWindow(hub::Hub& hub, Mode mode, QWidget* parent = nullptr);
    ~MainWindow() override;

    Mode mode() const { return mode_; }
    bool jobs_idle() const { return !jobs_.busy(); }

    // --- navigation ---
    // The row of that page in the navigation list, or -1 while the window has no such page.
    int row_of(PageId id) const;
    PageId page_at(int row) const;
    PageId current_page() const;
    // Selects the page's row, as a click on it would.
    void show_page(PageId id);

    // --- the frame's handlers ---
    void page_changed(int row);
    void set_busy(bool busy, const QString& text);
    void look_again();
    void pick_game_folder();
    void pick_zip();
    void show_saved_file();
    void game_timer_tick();
    void rescan();
    void rescan_and_look_again();

    // --- the change flows and what they share ---
    void back_up_clicked();
    void install_clicked();
    void restore_clicked();
    void note_clicked();
    void check_game_running();
    // Every refresher, in one fixed order: after each completion, a chosen game folder or zip, a rescan.
    void refresh_panels();

    // --- refreshers ---
    void refresh_home_page();
    void refresh_saved_data_page();
    void refresh_install_page();
    void refresh_backup_choices();
    void refresh_journal();
    void refresh_backups_page();
    void refresh_restore_page();
    void refresh_restore_tables();
    void refresh_sessions_page();
    void refresh_getting_started();
    void refresh_start_at_login();
    // An answer of Getting started saved (or refused): its text, then the page anew.
    void show_answer_result(const lw::TextBlock& text);

    // --- what tests reach ---
    QListWidget* navigation() const { return nav_; }
    QStackedWidget* page_stack() const { return stack_; }
    QWidget* chat_panel() const { return chat_; }
    QLabel* status_label() const { return status_label_; }
    QProgressBar* busy_bar() const { return busy_bar_; }
    QTimer* game_timer() const { return game_timer_; }
    QTimer* look_again_timer() const { return look_again_timer_; }
    HomePage* home_page() const { return home_.get(); }
    SavedDataPage* saved_data_page() const { return saved_data_.get(); }
    InstallPage* install_page() const { return install_.get(); }
    BackupsPage* backups_page() const { return backups_.get(); }
    RestorePage* restore_page() const { return restore_.get(); }
    SessionsPage* sessions_page() const { return sessions_.get(); }
    GettingStartedPage* getting_started_page() const { return getting_started_.get(); }
    AboutPage* about_page() const { return about_.get(); }
    ChatPanel* chat() const { return chat_panel_.get(); }
    // The headline of the last look at the archive; empty until the first look.
    const std::string& last_look_text() const { return last_look_.headline; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void add_page(PageId id, const QString& row_text, QWidget* page, bool scrolled);
    void build_status_bar();
    void start_timers();

    void backup_finished(const hub::BackupOutcome& outcome);
    void installs_finished(const QString& declined, const std::vector<hub::InstallOutcome>& outcomes);
    void restore_finished(const hub::RestoreOutcome& outcome);
    void note_finished(const hub::NoteOutcome& outcome);

    hub::Hub& hub_;
    const Mode mode_;
    hub::JobRunner jobs_;

    std::vector<PageId> rows_;
    QListWidget* nav_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* chat_ = nullptr;
    QLabel* status_label_ = nullptr;
    QProgressBar* busy_bar_ = nullptr;
    QTimer* game_timer_ = nullptr;
    QTimer* look_again_timer_ = nullptr;

    std::unique_ptr<HomePage> home_;
    std::unique_ptr<SavedDataPage> saved_data_;
    std::unique_ptr<InstallPage> install_;
    std::unique_ptr<BackupsPage> backups_;
    std::unique_ptr<RestorePage> restore_;
    std::unique_ptr<SessionsPage> sessions_;
    std::unique_ptr<GettingStartedPage> getting_started_;
    std::unique_ptr<AboutPage> about_;
    std::unique_ptr<ChatPanel> chat_panel_;

    lw::TextBlock last_look_;
};

}  // namespace hubui
