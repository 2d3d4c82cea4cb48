// The two files the user opens from the window: a release zip chosen on "Install or update", and a
// saved file chosen on "Saved data". Neither is read on the GUI thread: unpacking and checking a
// zip of a few megabytes, or parsing a saved file of tens of megabytes, stood the window still for
// a second.

#include <QDir>

#include "hub/jobs/jobs.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/saved_data_page.h"

namespace hubui {

void MainWindow::pick_zip() {
    if (follows_read([this] { pick_zip(); })) return;
    if (!jobs_idle()) return;
    QString zip;
    {
        const OpenDialog open;
        zip = dialogs().choose_file(this, QStringLiteral("Choose the Corvane Zovor zip"), QDir::homePath(),
                                    QStringLiteral("Zip files (*.zip)"));
    }
    if (!jobs_idle() || zip.isEmpty()) return;
    // On the first runner like the jobs: no other job changes the Hub meanwhile, no second zip can
    // be chosen, and the window stays open until the zip state is in (the Hub removes the unpack
    // folder of a zip it forgets, and the one still open when it goes).
    set_busy(true, QStringLiteral("Unpacking and checking the zip. Nothing is installed yet."));
    const hub::JobStart start =
        hub::start_open_zip(jobs_, hub_, zip.toStdString(), [this](std::shared_ptr<const hub::ZipState>) {
            set_busy(false, QString());
            // The page may not have been built yet: the job may start from elsewhere than its button.
            InstallPage* page = install_page();
            page->hide_result();
            page->clear_steps();
            refresh_panels();
        });
    if (!start) set_busy(false, QString());
}

void MainWindow::show_saved_file() {
    // It only reads, as a read for the pages does.
    if (!pages_free() || !saved_data_) return;
    const lw::SavedVarsFile* file = saved_data_->current_file();
    if (file == nullptr) return;
    saved_data_->show_file(*file);
}

}  // namespace hubui
