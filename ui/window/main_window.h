#pragma once

// The one window of Corvane Hub: the navigation list, the page stack, and a status bar shown only
// while a job runs. It owns the first job runner (install, back up, put back, the note); while
// that runner is busy every handler that reads or changes the Hub's files returns at once, page
// changes are ignored and the window refuses to close. The same runner reads for the pages (the
// look at the archive, the two cards' views); while it only reads, pages change and the window
// closes. Everything here runs on the GUI thread; the runner's completions reach it through
// post_queued.

#include <QMainWindow>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/store/hub_store.h"
#include "core/text/text_block.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "net/qt_icon_fetcher.h"
#include "net/qt_price_fetcher.h"
#include "prices/net/price_fetcher.h"
#include "reports/net/report_poster.h"
#include "ui/window/busy_focus.h"
#include "ui/window/page_ids.h"

class QCloseEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QTimer;

namespace hubui {

namespace auc {
class AuctionsController;
}  // namespace auc
namespace prof {
class ProfessionsPage;
}  // namespace prof

namespace mus {
class MusterPage;
}  // namespace mus

class AboutPage;
class BackupsPage;
class ChatPanel;
class GettingStartedPage;
class HomePage;
class InstallPage;
class PricesCard;
class ReportsCard;
class RestorePage;
class SavedDataPage;
class SendPage;
class SessionsPage;
class SettingsPage;
class TalentPage;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class Mode { Normal = 0, Background = 1 };

    // Background mode builds the same window hidden and starts no timer and no start-up pass. A
    // price override, when given, serves the Auctions page instead of the window's own fetcher for
    // it, and an icon override its item icons in normal mode; each must outlive the window.
    MainWindow(hub::Hub& hub, Mode mode, QWidget* parent = nullptr, lw::IPriceFetcher* price_override = nullptr,
               auc::IconFetcher* icon_override = nullptr);
    ~MainWindow() override;

    Mode mode() const { return mode_; }
    bool jobs_idle() const { return !jobs_.busy(); }
    // The first runner holds a read for the pages (a look at the archive, a card's view) and no job
    // of the user's: pages may still change, and the window may close (the read is waited for).
    bool reading() const { return reading_; }
    // Nothing but a read for the pages holds the first runner: pages may change and read.
    bool pages_free() const { return jobs_idle() || reading_; }
    // No job, no read running or asked for, and no pass waiting for one.
    bool settled() const { return jobs_idle() && wanted_reads_ == 0 && after_read_.empty(); }

    // --- navigation ---
    // The row of that page in the navigation list, or -1 while the window has no such page.
    int row_of(PageId id) const;
    PageId page_at(int row) const;
    PageId current_page() const;
    // Selects the page's row, as a click on it would.
    void show_page(PageId id);
    // Whether the page was built. Until it is first shown (or asked for below) the stack holds a
    // light placeholder in its place; "Your game" is built with the window.
    bool page_built(PageId id) const;

    // --- the frame's handlers ---
    void page_changed(int row);
    void set_busy(bool busy, const QString& text);
    // Looks at the archive on the first runner; the page shows the outcome once it is done. Nothing
    // while a job runs; while a read runs it waits for it. done (may be empty) is called once, when
    // the look ended or was left out.
    void look_again(std::function<void()> done = {});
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

    // --- problem reports ---
    // Starts the report job on the first runner unless the window is held (a job, an open dialog);
    // after a read for the pages that holds the runner. done (may be empty) is called once on
    // every road.
    void send_reports_now(std::function<void()> done);
    // The hourly report timer's pass, retried while the window is held.
    void hourly_report_pass(int tries);
    // The card from a dry pass, read on the first runner; nothing while a job runs (its completion
    // shows the card), after the running read while one runs.
    void refresh_reports_card();
    // The poster the report job sends through, kept for the window's life. Refused (false) while a
    // job runs, since that job may be using the old one.
    bool set_report_poster(std::unique_ptr<lw::IReportPoster> poster);

    // --- timed passes ---
    // One pass for the background runner: look again (while no job runs), send waiting reports,
    // then refresh prices. done (may be empty) is called exactly once, on every road.
    void run_background_pass(std::function<void()> done);

    // --- the install count (normal mode; the second runner posts it) ---
    // The notice while it was not answered yet; else a try a little later.
    void show_install_notice();
    void notice_answered(bool yes);
    // At most once per run, and only when the stored state allows it.
    void try_install_count();
    // The Settings switch: saved at once, or kept until a running post has ended.
    void install_count_switched(bool on);
    // The Settings switch and its sentence from the stored state; the message goes in front.
    void refresh_install_count_line(const QString& message);
    // The poster of the install count, kept for the window's life; refused while it posts.
    bool set_install_count_poster(std::unique_ptr<lw::IReportPoster> poster);
    bool install_count_idle() const { return !ping_jobs_.busy(); }
    bool install_count_tried() const { return install_count_tried_; }
    // The waits of the install-count flow; the program keeps these values, tests make them short.
    struct InstallCountDelays {
        int try_without_notice_ms = 5000;
        int try_after_yes_ms = 2000;
        int reports_after_answer_ms = 1000;
        int prices_after_answer_ms = 4000;
    };
    void set_install_count_delays(const InstallCountDelays& delays) { install_count_delays_ = delays; }

    // --- auction prices ---
    // Starts the prices job on the first runner unless the window is held (a job, an open dialog);
    // after a read for the pages that holds the runner. done (may be empty) is called once on
    // every road. The user's ask adds a "Getting prices..."
    // line and asks the price server even within the hour; the timed passes and the background
    // pass call it with false.
    void get_prices_now(bool user_asked, std::function<void()> done);
    // The hourly price pass, retried while the window is held; the Auctions page runs it after each
    // of its timed refreshes.
    void hourly_price_pass(int tries);
    // The card from a pass without the price server, read on the first runner like the reports
    // card's.
    void refresh_prices_card();
    // The fetcher the prices job asks through, kept for the window's life. Refused (false) while a
    // job runs, since that job may be using the old one.
    bool set_price_fetcher(std::unique_ptr<lw::IPriceFetcher> fetcher);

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
    // The hourly report pass and the report shot after start; started in normal mode only.
    QTimer* report_timer() const { return report_timer_; }
    QTimer* report_start_timer() const { return report_start_timer_; }
    // How long a held timed pass waits before it tries again.
    void set_report_retry_ms(int ms) { report_retry_ms_ = ms; }
    ReportsCard* reports_card() const { return reports_card_.get(); }
    PricesCard* prices_card() const { return prices_card_.get(); }
    // The price shot after start; started in normal mode only.
    QTimer* prices_start_timer() const { return prices_start_timer_; }
    void set_price_retry_ms(int ms) { price_retry_ms_ = ms; }
    // Each page, built here first when it was not built yet (filled from the Hub as when it is
    // first shown); it is not shown.
    HomePage* home_page() const { return home_.get(); }
    SavedDataPage* saved_data_page();
    InstallPage* install_page();
    BackupsPage* backups_page();
    RestorePage* restore_page();
    SessionsPage* sessions_page();
    GettingStartedPage* getting_started_page();
    AboutPage* about_page();
    SettingsPage* settings_page();
    SendPage* send_page();
    mus::MusterPage* muster_page();
    TalentPage* talent_page();
    prof::ProfessionsPage* professions_page();
    // The controller, made here first when the window has not made it yet; its page is put into the
    // stack here first when it was not shown yet.
    auc::AuctionsController* auctions();
    // Whether the controller was made yet (asking auctions() makes it).
    bool auctions_made() const { return auctions_ != nullptr; }
    ChatPanel* chat() const { return chat_panel_.get(); }
    // The headline of the last look at the archive; empty until the first look.
    const std::string& last_look_text() const { return last_look_.headline; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One row of the navigation list: its page, and whether that page was built.
    struct PageRow {
        PageId id;
        QString text;
        bool built = false;
    };
    // Adds the row and a placeholder in the stack for its page.
    void add_row(PageId id, const QString& text);
    // Builds the page when it was not built yet, where it stays (in its scroll area, or in the
    // stack itself), puts it in its placeholder's place and fills it from the Hub, but for what
    // showing it refreshes when it is shown next.
    void ensure_page(PageId id, bool shown_next = false);
    // Whether the stack holds the page in a scroll area of its own.
    static bool page_scrolls(PageId id);
    // The page's widget, built empty as a child of parent; the Auctions page's controller made its
    // page in the stack already.
    QWidget* build_page(PageId id, QWidget* parent);
    // Puts the page, in its scroll area when it has one, in its placeholder's place.
    void place_page(PageId id, QWidget* page, QScrollArea* area);
    void fill_page(PageId id, bool shown_next);
    // The Auctions page's controller, made once: with the window in background mode, right after
    // its first frame in normal mode, or before that when something asks for it.
    void make_auctions();
    void build_status_bar();
    void start_timers();

    // The reads behind what the pages show, run on the first runner one after another: each reads
    // many files, which froze the window on its own thread. A read asked for while a job runs is
    // left to that job's completion (which refreshes what it changed); one asked for while another
    // read runs follows it.
    enum class Read { look = 1, reports_card = 2, prices_card = 4 };
    void want_read(Read read);
    void schedule_reads();
    void start_next_read();
    void look_finished(const hub::ArchiveLookOutcome& outcome);
    // Runs `then` once the running read has ended and nothing else holds the runner.
    void after_read(std::function<void()> then);
    // While a read runs: keeps `then` for after it and gives true. A user's action that needs the
    // runner waits for a read (a moment) instead of being dropped as while a job runs.
    bool follows_read(std::function<void()> then);
    // After each completion on the first runner: what waited for a read, then the next read.
    void runner_idle();

    void backup_finished(const hub::BackupOutcome& outcome);
    void installs_finished(const QString& declined, const std::vector<hub::InstallOutcome>& outcomes);
    void restore_finished(const hub::RestoreOutcome& outcome);
    void note_finished(const hub::NoteOutcome& outcome);
    void reports_finished(const hub::ReportsView& view, const std::function<void()>& done);
    void prices_finished(const hub::PricesView& view, const std::function<void()>& done);
    // A job runs, a dialog is open, or a modal widget is active: timed passes wait.
    bool held() const;
    void install_count_done();
    // A runner's poster that queues each completion onto the window's thread.
    static hub::JobRunner::Poster queued_to(MainWindow* window);
    // The prices job after the report job of a pass. It calls done on every road when it starts;
    // false means it did not start and done was not called.
    bool start_price_pass_for(const std::function<void()>& done);

    hub::Hub& hub_;
    const Mode mode_;
    lw::IPriceFetcher* const price_override_;
    auc::IconFetcher* const icon_override_;
    // Declared before the runner, so it outlives a job still using it while the runner joins.
    std::unique_ptr<lw::IReportPoster> reports_poster_;
    std::unique_ptr<lw::IPriceFetcher> prices_fetcher_;
    hub::JobRunner jobs_;
    // The install count: its store, its own poster and its own runner, so it may post beside any
    // job of the first runner. The poster is declared first, so it outlives a post still running.
    lw::HubStore install_count_store_{hub_.setup.fs, hub_.setup.data_folder};
    std::unique_ptr<lw::IReportPoster> install_count_poster_;
    hub::JobRunner ping_jobs_{queued_to(this)};
    // The Auctions page's own fetchers and its controller, which runs the auction jobs on a runner
    // of its own. The controller is declared after both fetchers and after `jobs_`, and the
    // destructor deletes it before anything else: it waits for its running job, which uses them.
    QtPriceFetcher auctions_fetcher_{30000};
    QtIconFetcher icon_fetcher_{20000};
    std::unique_ptr<auc::AuctionsController> auctions_;
    bool install_count_tried_ = false;
    // -1 none, 0 off, 1 on: the last switch answer given while the post ran.
    int pending_switch_ = -1;
    InstallCountDelays install_count_delays_;

    // The control that started the job running now, while the window holds the focus for it.
    BusyFocus busy_focus_;
    std::vector<PageRow> rows_;
    QListWidget* nav_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* chat_ = nullptr;
    QLabel* status_label_ = nullptr;
    QProgressBar* busy_bar_ = nullptr;
    QTimer* game_timer_ = nullptr;
    QTimer* look_again_timer_ = nullptr;
    QTimer* report_timer_ = nullptr;
    QTimer* report_start_timer_ = nullptr;
    int report_retry_ms_ = 120000;
    QTimer* prices_start_timer_ = nullptr;
    int price_retry_ms_ = 120000;

    std::unique_ptr<HomePage> home_;
    std::unique_ptr<ReportsCard> reports_card_;
    std::unique_ptr<PricesCard> prices_card_;
    mus::MusterPage* muster_ = nullptr;
    TalentPage* talents_ = nullptr;
    SendPage* send_ = nullptr;
    prof::ProfessionsPage* professions_ = nullptr;
    std::unique_ptr<SavedDataPage> saved_data_;
    std::unique_ptr<InstallPage> install_;
    std::unique_ptr<BackupsPage> backups_;
    std::unique_ptr<RestorePage> restore_;
    std::unique_ptr<SessionsPage> sessions_;
    std::unique_ptr<GettingStartedPage> getting_started_;
    std::unique_ptr<AboutPage> about_;
    SettingsPage* settings_ = nullptr;
    std::unique_ptr<ChatPanel> chat_panel_;
    // The message of the last refresh of the install-count line: a Settings page built later
    // shows what it would have shown had it been there all along.
    QString install_count_message_;

    lw::TextBlock last_look_;
    unsigned wanted_reads_ = 0;  // Read bits
    bool reading_ = false;
    bool reads_scheduled_ = false;
    std::vector<std::function<void()>> look_waiting_;  // done of the wanted look
    std::vector<std::function<void()>> look_running_;  // done of the look on the runner
    std::deque<std::function<void()>> after_read_;
};

}  // namespace hubui
