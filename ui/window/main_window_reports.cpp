// The report job of the main window: the "Send waiting reports now" button, the start-up shot and
// the hourly pass all start it on the first runner; its completion shows the card's new text. The
// job does not switch the busy state on: the pages stay usable, but every flow waits for it.

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "ui/window/dialogs.h"
#include "ui/window/hourly_pass.h"
#include "ui/window/main_window.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/reports_card.h"

namespace hubui {

bool MainWindow::held() const {
    return !jobs_idle() || open_dialog_count() > 0 || QApplication::activeModalWidget() != nullptr;
}

void MainWindow::send_reports_now(std::function<void()> done) {
    // A read for the pages holds the runner for a moment; the pass follows it.
    if (follows_read([this, done] { send_reports_now(done); })) return;
    if (held()) {
        if (done) done();
        return;
    }
    reports_card_->send_button()->setEnabled(false);
    reports_card_->add_sending_note();
    hub::JobStart start{hub::JobStart::failed};
    if (reports_poster_ != nullptr) {
        const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        start = hub::start_reports(jobs_, hub_, *reports_poster_, now,
                                   [this, done](hub::ReportsView view) { reports_finished(view, done); });
    }
    if (!start) {
        reports_card_->send_button()->setEnabled(true);
        refresh_reports_card();
        if (done) done();
    }
}

void MainWindow::reports_finished(const hub::ReportsView& view, const std::function<void()>& done) {
    reports_card_->send_button()->setEnabled(true);
    reports_card_->show_html(result_html(view.page));
    if (view.journal_entries > 0) refresh_journal();
    if (done) done();
}

void MainWindow::hourly_report_pass(int tries) {
    hourly_pass(
        this, tries, report_retry_ms_, [this] { return held(); }, [this] { send_reports_now({}); });
}

bool MainWindow::set_report_poster(std::unique_ptr<lw::IReportPoster> poster) {
    // The reads for the pages never post.
    if (!pages_free()) return false;
    reports_poster_ = std::move(poster);
    return true;
}

}  // namespace hubui
