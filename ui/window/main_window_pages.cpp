// The pages of the main window, each built when it is first shown. Until then the stack holds a
// light placeholder at the page's index, and the refreshers leave the page out: a page fills
// itself from the Hub when it is built, as it did when every page was built with the window. The
// page accessors build a page on demand, without showing it.

#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>

#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/professions/professions_page.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/settings/settings_page.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/pages/about_page.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/getting_started_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/restore_page.h"
#include "ui/window/pages/saved_data_page.h"
#include "ui/window/pages/send_page.h"
#include "ui/window/pages/sessions_page.h"
#include "ui/window/window_helpers.h"

namespace hubui {

void MainWindow::add_row(PageId id, const QString& text) {
    rows_.push_back(PageRow{id, text, false});
    nav_->addItem(text);
    stack_->addWidget(new QWidget);
}

bool MainWindow::page_built(PageId id) const {
    const int row = row_of(id);
    return row >= 0 && rows_[static_cast<std::size_t>(row)].built;
}

void MainWindow::ensure_page(PageId id, bool shown_next) {
    if (row_of(id) < 0 || page_built(id)) return;
    // Made where it stays, and filled once it is there: a page that moves into another widget tree
    // is styled again with all it holds, which took as long as building it (20 ms for Muster's),
    // and for 2,500 rows of deaths and sessions longer than filling them.
    QScrollArea* area = page_scrolls(id) ? make_page_scroll_area(stack_) : nullptr;
    QWidget* page = build_page(id, area != nullptr ? area->viewport() : stack_);
    if (page == nullptr) {
        delete area;
        return;
    }
    place_page(id, page, area);
    fill_page(id, shown_next);
}

bool MainWindow::page_scrolls(PageId id) {
    switch (id) {
        // Its tabs scroll under a header that stays in view.
        case PageId::auctions:
        // Its list and sheet scroll on their own; the header and pickers stay in view.
        case PageId::muster:
        // The trees take the page's whole height.
        case PageId::talent_planner:
            return false;
        default:
            return true;
    }
}

void MainWindow::place_page(PageId id, QWidget* page, QScrollArea* area) {
    const int row = row_of(id);
    PageRow& entry = rows_[static_cast<std::size_t>(row)];
    entry.built = true;
    QWidget* shown = page;
    if (area != nullptr) {
        area->setWidget(page);
        // A page's scroll area is no Tab stop (the style sees to that), but it carries the page's name.
        area->setAccessibleName(entry.text);
        shown = area;
    }
    // The placeholder's index becomes the page's; the page shown stays the one shown.
    const int current = stack_->currentIndex();
    QWidget* placeholder = stack_->widget(row);
    stack_->insertWidget(row, shown);
    stack_->removeWidget(placeholder);
    delete placeholder;
    stack_->setCurrentIndex(current);
}

QWidget* MainWindow::build_page(PageId id, QWidget* parent) {
    switch (id) {
        case PageId::your_game:
            return home_->widget();
        case PageId::auctions:
            make_auctions();
            return auctions_->page();
        case PageId::muster: {
            // The page reads the saved files on a runner of its own, and only while the window's
            // jobs leave its pages enabled; in background mode it never reads by itself.
            mus::MusterPage::Options options;
            options.auto_refresh = mode_ == Mode::Normal;
            muster_ = new mus::MusterPage(hub_, std::move(options), parent);
            return muster_;
        }
        case PageId::talent_planner:
            talents_ = new TalentPage(hub_, nullptr, parent);
            // It reads the saved files when it is shown; not while a job of the window changes them.
            talents_->can_read_hub = [this] { return pages_free(); };
            return talents_;
        case PageId::profession_planner:
            professions_ = new prof::ProfessionsPage(hub_, parent);
            // It reads the saved files each time it is shown; not while a job of the window changes
            // them.
            professions_->can_read_hub = [this] { return pages_free(); };
            return professions_;
        case PageId::send_to_game:
            send_ = new SendPage(hub_.setup.fs, hub_.setup.data_folder, nullptr, parent);
            send_->set_open_talent_planner([this] { show_page(PageId::talent_planner); });
            // Nor does this one read while a job of the window changes the saved files.
            send_->can_read_hub = [this] { return pages_free(); };
            return send_;
        case PageId::saved_data:
            saved_data_ = std::make_unique<SavedDataPage>(
                hub_, [this] { show_saved_file(); }, parent);
            return saved_data_->widget();
        case PageId::install:
            install_ = std::make_unique<InstallPage>(
                hub_,
                InstallPage::Actions{[this] { pick_zip(); }, [this] { install_clicked(); },
                                     [this] { check_game_running(); }},
                parent);
            return install_->widget();
        case PageId::backups:
            backups_ = std::make_unique<BackupsPage>(
                hub_, [this] { back_up_clicked(); }, parent);
            return backups_->widget();
        case PageId::restore:
            restore_ =
                std::make_unique<RestorePage>(hub_,
                                              RestorePage::Actions{[this] { restore_clicked(); }, [this] { rescan(); },
                                                                   [this] { return pages_free(); }},
                                              parent);
            return restore_->widget();
        case PageId::sessions:
            sessions_ = std::make_unique<SessionsPage>(
                hub_, [this] { rescan_and_look_again(); }, parent);
            return sessions_->widget();
        case PageId::getting_started:
            getting_started_ = std::make_unique<GettingStartedPage>(
                hub_, GettingStartedPage::Actions{[this] { return pages_free(); }, [this] { note_clicked(); }},
                lw::machine_roots(), parent);
            return getting_started_->widget();
        case PageId::settings:
            settings_ = new SettingsPage(parent);
            settings_->set_switch_callback([this](bool on) { install_count_switched(on); });
            return settings_;
        case PageId::about:
            about_ =
                std::make_unique<AboutPage>([this] { dialogs().about_qt(this, QStringLiteral("About Qt")); }, parent);
            return about_->widget();
    }
    return nullptr;
}

void MainWindow::fill_page(PageId id, bool shown_next) {
    // What the window's constructor filled them with when it built every page; a page about to be
    // shown leaves to page_changed what it refreshes at every show. The others fill themselves, or
    // when they are shown.
    switch (id) {
        case PageId::saved_data:
            refresh_saved_data_page();
            break;
        case PageId::install:
            refresh_install_page();
            break;
        case PageId::backups:
            refresh_backup_choices();
            if (!shown_next) refresh_journal();
            break;
        case PageId::restore:
            if (!shown_next) refresh_backups_page();
            break;
        case PageId::sessions:
            if (!shown_next) refresh_sessions_page();
            break;
        case PageId::getting_started:
            refresh_getting_started();
            if (!shown_next) refresh_start_at_login();
            break;
        case PageId::settings:
            if (!shown_next) refresh_install_count_line(install_count_message_);
            break;
        default:
            break;
    }
}

SavedDataPage* MainWindow::saved_data_page() {
    ensure_page(PageId::saved_data);
    return saved_data_.get();
}

InstallPage* MainWindow::install_page() {
    ensure_page(PageId::install);
    return install_.get();
}

BackupsPage* MainWindow::backups_page() {
    ensure_page(PageId::backups);
    return backups_.get();
}

RestorePage* MainWindow::restore_page() {
    ensure_page(PageId::restore);
    return restore_.get();
}

SessionsPage* MainWindow::sessions_page() {
    ensure_page(PageId::sessions);
    return sessions_.get();
}

GettingStartedPage* MainWindow::getting_started_page() {
    ensure_page(PageId::getting_started);
    return getting_started_.get();
}

AboutPage* MainWindow::about_page() {
    ensure_page(PageId::about);
    return about_.get();
}

SettingsPage* MainWindow::settings_page() {
    ensure_page(PageId::settings);
    return settings_;
}

SendPage* MainWindow::send_page() {
    ensure_page(PageId::send_to_game);
    return send_;
}

mus::MusterPage* MainWindow::muster_page() {
    ensure_page(PageId::muster);
    return muster_;
}

TalentPage* MainWindow::talent_page() {
    ensure_page(PageId::talent_planner);
    return talents_;
}

prof::ProfessionsPage* MainWindow::professions_page() {
    ensure_page(PageId::profession_planner);
    return professions_;
}

auc::AuctionsController* MainWindow::auctions() {
    make_auctions();
    ensure_page(PageId::auctions);
    return auctions_.get();
}

}  // namespace hubui
