// The reads behind what the pages show: the look at the archive (at start, every minute, from the
// "Look again" button and in each background pass) and the views of the two cards on "Your game"
// (after every job, and the prices card at start). Each reads many files; a player's account file
// of tens of megabytes made each of them a freeze of the window when it ran here. They run on the
// first runner, so that no job of the user's, and no prices job (which writes Prices.lua as the
// prices card's view may), runs beside them, one after another: the runner has no queue, so the
// window keeps the reads it was asked for and starts the next one after each completion.

#include <QDateTime>
#include <QFrame>
#include <QTimer>

#include <utility>

#include "ui/auction/controller/auctions_controller.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/prices_card.h"
#include "ui/window/pages/reports_card.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

unsigned bit(int read) { return static_cast<unsigned>(read); }

// How often reads that a question holds back look again whether it has been answered.
constexpr int held_read_retry_ms = 250;

}  // namespace

void MainWindow::look_again(std::function<void()> done) {
    if (!pages_free()) {
        if (done) done();
        return;
    }
    if (done) look_waiting_.push_back(std::move(done));
    want_read(Read::look);
}

void MainWindow::refresh_reports_card() {
    // A job's completion refreshes the card itself.
    if (!pages_free()) return;
    want_read(Read::reports_card);
}

void MainWindow::refresh_prices_card() {
    if (!pages_free()) return;
    want_read(Read::prices_card);
}

void MainWindow::want_read(Read read) {
    wanted_reads_ |= bit(static_cast<int>(read));
    schedule_reads();
}

void MainWindow::schedule_reads() {
    // From the event loop, never inside the handler that asked: the rest of that handler (the
    // Install button's check after a refresh, say) still finds the runner idle.
    if (reads_scheduled_) return;
    reads_scheduled_ = true;
    post_queued(
        this,
        [this] {
            reads_scheduled_ = false;
            start_next_read();
        },
        Qt::QueuedConnection);
}

void MainWindow::after_read(std::function<void()> then) { after_read_.push_back(std::move(then)); }

bool MainWindow::follows_read(std::function<void()> then) {
    if (!reading_) return false;
    after_read(std::move(then));
    return true;
}

void MainWindow::runner_idle() {
    // What waited for a read comes first, each as if it came now; one that starts a job leaves the
    // rest waiting for that job's completion.
    while (jobs_idle() && !after_read_.empty()) {
        std::function<void()> next = std::move(after_read_.front());
        after_read_.pop_front();
        next();
    }
    schedule_reads();
}

void MainWindow::start_next_read() {
    if (!jobs_idle() || wanted_reads_ == 0) return;
    // Not while a question or chooser is open: its flow starts a job on this runner once it is
    // answered, and must find the runner free. The reads come a little later.
    if (open_dialog_count() > 0) {
        if (reads_scheduled_) return;
        reads_scheduled_ = true;
        QTimer::singleShot(held_read_retry_ms, this, [this] {
            reads_scheduled_ = false;
            start_next_read();
        });
        return;
    }
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    hub::JobStart start{hub::JobStart::failed};
    reading_ = true;
    if ((wanted_reads_ & bit(static_cast<int>(Read::look))) != 0) {
        wanted_reads_ &= ~bit(static_cast<int>(Read::look));
        look_running_ = std::move(look_waiting_);
        look_waiting_.clear();
        start = hub::start_archive_look(jobs_, hub_, [this](hub::ArchiveLookOutcome outcome) {
            reading_ = false;
            look_finished(outcome);
        });
    } else if ((wanted_reads_ & bit(static_cast<int>(Read::reports_card))) != 0) {
        wanted_reads_ &= ~bit(static_cast<int>(Read::reports_card));
        start = hub::start_reports_view(jobs_, hub_, now, [this](hub::ReportsView view) {
            reading_ = false;
            reports_card_->show_html(result_html(view.page));
        });
    } else {
        wanted_reads_ = 0;
        start = hub::start_prices_view(jobs_, hub_, now, [this](hub::PricesView view) {
            reading_ = false;
            prices_card_->show_html(result_html(view.text));
        });
    }
    if (start) return;
    // No worker could be made: the reads are given up, and whoever waited is let go.
    reading_ = false;
    wanted_reads_ = 0;
    std::vector<std::function<void()>> dones = std::move(look_running_);
    look_running_.clear();
    for (std::function<void()>& done : look_waiting_)
        dones.push_back(std::move(done));
    look_waiting_.clear();
    for (const std::function<void()>& done : dones)
        done();
    runner_idle();
}

void MainWindow::look_finished(const hub::ArchiveLookOutcome& outcome) {
    last_look_ = outcome.text;
    refresh_sessions_page();
    // The game saved again: its in-game scans and the player's auctions may have changed.
    if (outcome.changed > 0 && auctions_ != nullptr) auctions_->request_sync();
    std::vector<std::function<void()>> dones = std::move(look_running_);
    look_running_.clear();
    for (const std::function<void()>& done : dones)
        done();
}

}  // namespace hubui
