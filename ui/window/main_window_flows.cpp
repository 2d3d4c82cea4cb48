// The change flows of the main window (back up, install, put a table back, leave the note), their completions,
// the check that keeps Install off while the game runs, and the refreshers in their fixed order.
// Each flow asks the Hub for its question on the GUI thread, asks the user, and only on a yes
// starts its job on the first runner with the busy state on.

#include <QLabel>
#include <QPushButton>

#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/getting_started_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/restore_page.h"
#include "ui/window/pages/saved_data_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

// Reads the bytes as UTF-8 and escapes nothing, so a caller that puts the result into rich text
// escapes it itself, as install_clicked does with the folder name.
QString text_of(const std::string& text) { return QString::fromStdString(text); }

// A label as it was before a flow, put back when the job could not be started after all.
struct LabelState {
    // Asks isVisibleTo the parent instead of isVisible: a label on a page that is itself hidden
    // would otherwise be recorded as hidden, and put_back would then hide it for good.
    explicit LabelState(QLabel* label)
        : label(label), text(label->text()), visible(label->isVisibleTo(label->parentWidget())) {}
    void put_back() const {
        label->setText(text);
        label->setVisible(visible);
    }
    // Not owned; the label has to outlive this object, which each flow keeps only for the length
    // of its own call.
    QLabel* label;
    QString text;
    bool visible;
};

}  // namespace

// Asks, then starts one backup job. It ends either with a result text on the page or with the busy
// state on, which backup_finished takes off.
void MainWindow::back_up_clicked() {
    // A click during a read is kept and runs this handler again from the top, so the row is the
    // one chosen at that later time, not at the click.
    if (follows_read([this] { back_up_clicked(); })) return;
    if (!jobs_idle()) return;
    // backups_page() builds the page when needed, which is why the lines below and backup_finished
    // use backups_ without a null check.
    const BackupRow* row = backups_page()->chosen_row();
    if (row == nullptr) return;
    // A copy, because the pointer leads into the page's own data and the values are still needed
    // after the question has been answered.
    const BackupRow chosen = *row;
    const std::string question = hub_.backup_question(chosen.game_folder, chosen.flavor);
    if (question.empty()) {
        backups_->show_result(
            QStringLiteral("<b>No backup was made.</b><br>That game version or your Documents folder could not be "
                           "found. Nothing was copied."));
        return;
    }
    if (!ask_yes_no(this, QStringLiteral("Back up now"), text_of(question))) {
        backups_->show_result(QStringLiteral("<b>No backup was made.</b><br>You said no. Nothing was copied."));
        return;
    }
    // Has to be taken before the progress text goes in, or put_back would restore "Backing up..."
    // for a job that never ran.
    const LabelState before(backups_->result());
    backups_->show_result(
        QStringLiteral("<b>Backing up...</b><br>Your saved files are being copied. Please keep this window open."));
    set_busy(true, QStringLiteral("Backing up Corvane Zovor's saved data. Please keep this window open."));
    const hub::JobStart start = hub::start_backup(jobs_, hub_, chosen.game_folder, chosen.flavor, true,
                                                  [this](hub::BackupOutcome outcome) { backup_finished(outcome); });
    // A refused start has no job whose completion would end the busy state, so it is undone here
    // together with the label.
    if (!start) {
        set_busy(false, QString());
        before.put_back();
    }
}

void MainWindow::backup_finished(const hub::BackupOutcome& outcome) {
    set_busy(false, QString());
    refresh_panels();
    // Shown after the refreshers, so that nothing they do to the page can replace the outcome.
    backups_->show_result(result_html(outcome.text));
}

// Gathers a yes or no for each ticked folder first and then starts a single job for all the
// accepted ones. With folders A and B ticked, yes to A and no to B, jobs holds A alone and
// declined holds B's paragraph, which installs_finished shows ahead of A's outcome.
void MainWindow::install_clicked() {
    if (follows_read([this] { install_clicked(); })) return;
    if (!hub_.zip()->ready || !jobs_idle()) return;
    QString declined;
    std::vector<hub::InstallJob> jobs;
    // One question per game folder, naming every flavour ticked there.
    for (const std::string& folder : install_page()->ticked_game_folders()) {
        const std::vector<lw::Flavor> flavors = install_->ticked_flavors(folder);
        const std::string question = hub_.install_question(folder, flavors);
        if (ask_yes_no(this, QStringLiteral("Install Corvane Zovor"), text_of(question))) {
            jobs.push_back(hub::InstallJob{folder, flavors, true});
            continue;
        }
        if (!declined.isEmpty()) declined += QStringLiteral("<br><br>");
        // The folder name is escaped because this text is HTML: a path with "&" or "<" in it would
        // otherwise be read as markup.
        declined += QStringLiteral("<b>Not installed in ") + text_of(folder).toHtmlEscaped() +
                    QStringLiteral(".</b><br>You said no. Nothing was changed.");
    }
    // Also reached with no folder ticked at all; declined is then empty.
    if (jobs.empty()) {
        install_->show_result(declined);
        return;
    }
    const LabelState before(install_->result());
    install_->show_result(
        QStringLiteral("<b>Installing...</b><br>Your add-on folders and settings are being backed up first. Please "
                       "keep this window open."));
    install_->clear_steps();
    set_busy(true, QStringLiteral("Installing Corvane Zovor. Please keep this window open."));
    // declined is captured by value, since the local is gone by the time the completion runs.
    const hub::JobStart start = hub::start_installs(
        jobs_, hub_, std::move(jobs),
        [this, declined](std::vector<hub::InstallOutcome> outcomes) { installs_finished(declined, outcomes); });
    if (!start) {
        set_busy(false, QString());
        before.put_back();
    }
}

void MainWindow::installs_finished(const QString& declined, const std::vector<hub::InstallOutcome>& outcomes) {
    set_busy(false, QString());
    QString text = declined;
    QString steps;
    for (const hub::InstallOutcome& outcome : outcomes) {
        // The break goes only between entries: with nothing declined and two outcomes there is
        // one, between the two.
        if (!text.isEmpty()) text += QStringLiteral("<br><br>");
        text += result_html(outcome.text);
        // The log lines of all folders run on in one text, in the order of the outcomes.
        for (const std::string& line : outcome.installer_log)
            steps += text_of(line) + QStringLiteral("\n");
    }
    install_->show_result(text);
    install_->show_steps(steps);
    refresh_panels();
}

void MainWindow::restore_clicked() {
    if (follows_read([this] { restore_clicked(); })) return;
    if (!jobs_idle()) return;
    const std::optional<hub::RestoreRequest> request = restore_page()->chosen_request();
    // No complete choice on the page ends the flow without a message, as does an empty question
    // from the Hub below.
    if (!request) return;
    const std::string question = hub_.restore_question(*request);
    if (question.empty()) return;
    if (!ask_yes_no(this, QStringLiteral("Restore from a backup"), text_of(question))) {
        restore_->show_outcome(QStringLiteral("<b>Nothing was put back.</b><br>You said no. Nothing was changed."));
        return;
    }
    const LabelState before(restore_->outcome());
    restore_->show_outcome(
        QStringLiteral("<b>Putting the table back...</b><br>The saved file is being backed up first. Please keep this "
                       "window open."));
    set_busy(true, QStringLiteral("Putting a saved table back. Please keep this window open."));
    const hub::JobStart start = hub::start_restore(jobs_, hub_, *request, true,
                                                   [this](hub::RestoreOutcome outcome) { restore_finished(outcome); });
    if (!start) {
        set_busy(false, QString());
        before.put_back();
    }
}

void MainWindow::restore_finished(const hub::RestoreOutcome& outcome) {
    set_busy(false, QString());
    refresh_panels();
    // restore_ is set here because restore_clicked went through restore_page() before it started
    // the job.
    restore_->show_outcome(result_html(outcome.text));
}

void MainWindow::note_clicked() {
    if (follows_read([this] { note_clicked(); })) return;
    if (!jobs_idle()) return;
    const std::vector<hub::NoteTarget>& targets = getting_started_page()->note_targets();
    if (targets.empty()) return;
    const int chosen = getting_started_->chosen_note_target();
    // The sign is tested before the cast, as -1 cast to size_t would be a huge index. With three
    // targets, 2 picks the third, while -1 or 3 falls back to the first; the list is known not to
    // be empty here. The target is copied out of the page's list, so it stays the same while the
    // question is open.
    const hub::NoteTarget target =
        targets[chosen >= 0 && static_cast<std::size_t>(chosen) < targets.size() ? static_cast<std::size_t>(chosen)
                                                                                 : 0];
    const std::string question = hub_.note_question(target.game_folder, target.account);
    // The Hub has no question for this target, so the page is filled anew from the Hub instead of
    // showing a result.
    if (question.empty()) {
        refresh_getting_started();
        return;
    }
    if (!ask_yes_no(this, QStringLiteral("Leave a note for Corvane Zovor"), text_of(question))) {
        getting_started_->show_result_html(
            QStringLiteral("<b>The note was not written.</b><br>You said no. Nothing was changed."));
        return;
    }
    const LabelState before(getting_started_->result_label());
    getting_started_->show_result_html(
        QStringLiteral("<b>Writing the note...</b><br>The saved file is being backed up first. Please keep this window "
                       "open."));
    set_busy(true, QStringLiteral("Writing the note for Corvane Zovor. Please keep this window open."));
    const hub::JobStart start = hub::start_note(jobs_, hub_, target.game_folder, target.account, true,
                                                [this](hub::NoteOutcome outcome) { note_finished(outcome); });
    if (!start) {
        set_busy(false, QString());
        before.put_back();
    }
}

void MainWindow::note_finished(const hub::NoteOutcome& outcome) {
    set_busy(false, QString());
    refresh_panels();
    getting_started_->show_result_html(result_html(outcome.text));
}

// Sets the Install button and the line beside it from the zip state, the page shown, the ticked
// folders and the running game. While a job or a read holds the runner it leaves both as they are.
void MainWindow::check_game_running() {
    // A page not built yet has no button to wake.
    if (!jobs_idle() || install_ == nullptr) return;
    // Decided before the folders are looked at, so wow_running is not asked while the button could
    // not be used anyway.
    if (!hub_.zip()->ready || current_page() != PageId::install) {
        install_->install_button()->setEnabled(false);
        install_->attention()->clear();
        return;
    }
    const std::vector<std::string> folders = install_->ticked_game_folders();
    bool running = false;
    // One open game is enough. With two folders ticked and the game open in the second, the loop
    // asks twice, the text appears and the button goes off; the first call after the game has
    // closed clears the text and enables it.
    for (const std::string& folder : folders) {
        if (hub_.wow_running(folder)) {
            running = true;
            break;
        }
    }
    install_->attention()->setText(
        running ? QStringLiteral("World of Warcraft is open. Close it and the Install button wakes up.") : QString());
    // With no folder ticked, running stays false and the text is empty, yet the button is still
    // off.
    install_->install_button()->setEnabled(!folders.empty() && !running);
}

void MainWindow::refresh_panels() {
    refresh_home_page();
    // Unlike its neighbours this one only asks for a read on the first runner, so the card may
    // change after this function has returned.
    refresh_reports_card();
    refresh_saved_data_page();
    refresh_install_page();
    refresh_backup_choices();
    refresh_journal();
    refresh_backups_page();
    refresh_sessions_page();
    refresh_getting_started();
}

// The refreshers read the Hub's shown scan and zip state, which only this thread changes: they are
// safe while a job runs, and show the state from before the job until its completion. A page not
// built yet is left out: it fills itself from the Hub when it is built.
void MainWindow::refresh_home_page() { home_->refresh(); }
void MainWindow::refresh_saved_data_page() {
    if (saved_data_ != nullptr) saved_data_->refresh();
}
void MainWindow::refresh_install_page() {
    if (install_ == nullptr) return;
    install_->refresh();
    // Comes after the refresh, so the button follows the ticks the page holds now.
    check_game_running();
}
void MainWindow::refresh_backup_choices() {
    if (backups_ != nullptr) backups_->refresh_choices();
}
void MainWindow::refresh_journal() {
    if (backups_ != nullptr) backups_->refresh_journal();
}
// Despite the name this fills the backup list of restore_; the page in backups_ is served by
// refresh_backup_choices and refresh_journal.
void MainWindow::refresh_backups_page() {
    if (restore_ != nullptr) restore_->refresh_backups();
}
void MainWindow::refresh_restore_page() {
    if (restore_ != nullptr) restore_->refresh_files();
}
void MainWindow::refresh_restore_tables() {
    if (restore_ != nullptr) restore_->refresh_tables();
}
void MainWindow::refresh_sessions_page() {
    if (sessions_ != nullptr) sessions_->refresh(QString::fromStdString(last_look_.headline));
}
void MainWindow::refresh_getting_started() {
    if (getting_started_ != nullptr) getting_started_->refresh();
}
void MainWindow::refresh_start_at_login() {
    if (getting_started_ != nullptr) getting_started_->refresh_start_at_login();
}
// Goes through the accessor, so unlike the refreshers above it builds the page when it is missing
// and the answer's text is not lost.
void MainWindow::show_answer_result(const lw::TextBlock& text) { getting_started_page()->show_answer_result(text); }

}  // namespace hubui
