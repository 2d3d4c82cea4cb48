// The install-count flow of the main window: the notice at the first start, the Settings switch,
// and the one post on the second runner. The decision and the record are the install count's own;
// here only the moments, the answers and the Settings line.

#include <QDateTime>
#include <QTimer>

#include "reports/install_count/install_ping.h"
#include "ui/settings/install_count_texts.h"
#include "ui/settings/install_ping_notice.h"
#include "ui/settings/settings_page.h"
#include "ui/window/main_window.h"
#include "ui/window/window_helpers.h"

namespace hubui {

hub::JobRunner::Poster MainWindow::queued_to(MainWindow* window) {
    return [window](std::function<void()> completion) {
        post_queued(window, std::move(completion), Qt::QueuedConnection);
    };
}

void MainWindow::show_install_notice() {
    if (!lw::install_notice_pending(install_count_store_)) {
        QTimer::singleShot(install_count_delays_.try_without_notice_ms, this, [this] { try_install_count(); });
        return;
    }
    auto* notice = new InstallPingNotice(this);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->set_answered([this](bool yes) { notice_answered(yes); });
    notice->open();
}

void MainWindow::notice_answered(bool yes) {
    const bool saved = lw::save_install_notice_answer(install_count_store_, yes).code == 0;
    refresh_install_count_line(
        saved ? QString()
              : QStringLiteral("Your answer could not be saved, so nothing is sent. Corvane Hub asks again the next "
                               "time it opens."));
    if (saved && yes) {
        QTimer::singleShot(install_count_delays_.try_after_yes_ms, this, [this] { try_install_count(); });
    }
    // The start-up passes met the open notice and were dropped: they come again now.
    QTimer::singleShot(install_count_delays_.reports_after_answer_ms, this, [this] { send_reports_now({}); });
    QTimer::singleShot(install_count_delays_.prices_after_answer_ms, this, [this] { start_price_pass_for({}); });
}

void MainWindow::try_install_count() {
    if (mode_ == Mode::Background || install_count_tried_ || ping_jobs_.busy()) return;
    int read_code = 0;
    const lw::InstallPingState state = lw::read_install_ping_state(install_count_store_, &read_code);
    if (read_code > lw::store_missing || state.sent || state.trying || !state.notice_dismissed || !state.send) return;

    install_count_tried_ = true;
    const lw::HubStore store = install_count_store_;
    lw::IReportPoster* poster = install_count_poster_.get();
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    // The outcome is not shown: the Settings line reads the record the try leaves.
    const hub::JobStart start = ping_jobs_.start(
        [store, poster, now] {
            lw::try_install_ping(store, poster, now, lw::install_count_endpoint(), lw::install_count_version,
                                 lw::install_ping_os());
        },
        [this] { install_count_done(); });
    if (!start) install_count_tried_ = false;
}

void MainWindow::install_count_done() {
    // The tried flag stays set: one try per run of the program.
    if (pending_switch_ >= 0) {
        const bool on = pending_switch_ == 1;
        pending_switch_ = -1;
        if (lw::save_install_count_choice(install_count_store_, on).code != 0) {
            refresh_install_count_line(QStringLiteral("Your choice could not be saved."));
            return;
        }
    }
    refresh_install_count_line(QString());
}

void MainWindow::install_count_switched(bool on) {
    if (ping_jobs_.busy()) {
        // The post writes the same record: the last answer is saved once it has ended.
        pending_switch_ = on ? 1 : 0;
        return;
    }
    const bool saved = lw::save_install_count_choice(install_count_store_, on).code == 0;
    refresh_install_count_line(saved ? QString() : QStringLiteral("Your choice could not be saved."));
    if (saved && on) try_install_count();
}

void MainWindow::refresh_install_count_line(const QString& message) {
    if (ping_jobs_.busy()) return;
    install_count_message_ = message;
    if (settings_ == nullptr) return;
    int read_code = 0;
    const lw::InstallPingState state = lw::read_install_ping_state(install_count_store_, &read_code);
    const bool readable = read_code <= lw::store_missing;
    QString text = install_count_state_sentence(state, read_code, lw::install_count_sent_by_this_build());
    if (!message.isEmpty()) text = message + QLatin1Char(' ') + text;
    settings_->set_install_count_state(readable && state.send, readable, text);
}

bool MainWindow::set_install_count_poster(std::unique_ptr<lw::IReportPoster> poster) {
    if (ping_jobs_.busy()) return false;
    install_count_poster_ = std::move(poster);
    return true;
}

}  // namespace hubui
