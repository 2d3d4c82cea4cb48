#include "ui/window/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/window/after_first_paint.h"
#include "ui/window/dialogs.h"
#include "ui/window/pages/about_page.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/chat_panel.h"
#include "ui/window/pages/getting_started_page.h"
#include "ui/window/pages/home_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/prices_card.h"
#include "ui/window/pages/reports_card.h"
#include "ui/window/pages/restore_page.h"
#include "ui/window/pages/saved_data_page.h"
#include "ui/window/pages/send_page.h"
#include "ui/window/pages/send_targets.h"
#include "ui/window/pages/sessions_page.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

// How long the Auctions page's controller waits for the window's first frame at most.
constexpr int auctions_wait_ms = 1000;

}  // namespace

MainWindow::MainWindow(hub::Hub& hub, Mode mode, QWidget* parent, lw::IPriceFetcher* price_override,
                       auc::IconFetcher* icon_override)
    : QMainWindow(parent),
      hub_(hub),
      mode_(mode),
      price_override_(price_override),
      icon_override_(icon_override),
      jobs_([this](std::function<void()> completion) {
          post_queued(
              this,
              [this, completion = std::move(completion)] {
                  completion();
                  runner_idle();
              },
              Qt::QueuedConnection);
      }) {
    setWindowTitle(QStringLiteral("Corvane Hub"));
    resize(1180, 760);
    setMinimumSize(960, 600);

    // The frame is in place before the pages come, and every widget is made where it stays: a
    // widget moved into another widget tree is styled and laid out again, with each of its texts.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    nav_ = new QListWidget(splitter);
    nav_->setObjectName(QStringLiteral("nav"));
    nav_->setAccessibleName(QStringLiteral("Pages"));
    nav_->setFixedWidth(196);
    stack_ = new QStackedWidget(splitter);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(nav_);
    splitter->addWidget(stack_);
    setCentralWidget(splitter);

    // The navigation's rows, each with a light placeholder in the stack: a page is built when it
    // is first shown, so that the first paint costs what "Your game" costs. Building every page
    // up front made start-up fifteen times as long as a bare window's.
    add_row(PageId::your_game, QStringLiteral("Your game"));
    add_row(PageId::auctions, QStringLiteral("Auctions"));
    add_row(PageId::muster, QStringLiteral("Muster"));
    add_row(PageId::talent_planner, QStringLiteral("Talent planner"));
    add_row(PageId::profession_planner, QStringLiteral("Profession planner"));
    add_row(PageId::send_to_game, QStringLiteral("Send to game"));
    add_row(PageId::saved_data, QStringLiteral("Saved data"));
    add_row(PageId::install, QStringLiteral("Install or update"));
    add_row(PageId::backups, QStringLiteral("Backups"));
    add_row(PageId::restore, QStringLiteral("Restore from a backup"));
    add_row(PageId::sessions, QStringLiteral("Sessions and deaths"));
    add_row(PageId::getting_started, QStringLiteral("Getting started"));
    add_row(PageId::settings, QStringLiteral("Settings"));
    add_row(PageId::about, QStringLiteral("About"));

    // "Your game" is the first page shown, and its two cards show the report and price jobs in
    // every mode.
    QScrollArea* home_area = make_page_scroll_area(stack_);
    home_ = std::make_unique<HomePage>(hub_, HomePage::Actions{[this] { rescan(); }, [this] { pick_game_folder(); }},
                                       home_area->viewport());
    reports_card_ = std::make_unique<ReportsCard>([this] { send_reports_now({}); }, home_->widget());
    home_->add_card(reports_card_->frame());
    prices_card_ = std::make_unique<PricesCard>([this] { get_prices_now(true, {}); }, home_->widget());
    home_->add_card(prices_card_->frame());
    place_page(PageId::your_game, home_->widget(), home_area);
    // The Auctions page's controller runs its syncs and timed refreshes whether or not its page
    // was shown. It makes the page's frame as it is made, which the first frame of the window does
    // not show: in normal mode it comes right after that frame.
    if (mode_ == Mode::Normal) {
        new AfterFirstPaint(this, auctions_wait_ms, [this] {
            make_auctions();
            // The first search box with a clear button looks its icon up in the desktop's icon
            // theme and loads an image plugin, some 15 ms, which would fall into the first open of
            // a page; looked up once now, every later box finds it at once.
            (void)style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, this);
        });
    } else {
        make_auctions();
    }

    chat_panel_ = std::make_unique<ChatPanel>(splitter);
    chat_ = chat_panel_->widget();
    splitter->addWidget(chat_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({nav_->maximumWidth(), 16000, chat_->minimumWidth()});

    build_status_bar();
    connect(nav_, &QListWidget::currentRowChanged, this, &MainWindow::page_changed);
    start_timers();

    hub_.scan_games();
    refresh_panels();
    refresh_prices_card();
    nav_->setCurrentRow(0);
    refresh_start_at_login();
    refresh_install_count_line(QString());

    if (mode_ == Mode::Normal) {
        QTimer::singleShot(0, this, [this] { look_again(); });
        QTimer::singleShot(0, this, [this] { show_install_notice(); });
    }
}

MainWindow::~MainWindow() {
    // The auctions controller first: it waits for its running job, which uses its fetchers and the
    // Hub, and it leaves its page to the page stack, which holds it from the start.
    auctions_.reset();
    // The pages' widgets go next, while the page objects their signals call into still exist.
    delete takeCentralWidget();
}

void MainWindow::make_auctions() {
    if (auctions_ != nullptr) return;
    auc::AuctionsController::Options options;
    options.auto_refresh = mode_ == Mode::Normal;
    options.jitter_seconds = -1;
    // Background mode downloads no item icons.
    if (mode_ == Mode::Normal) options.icon_fetcher = icon_override_ != nullptr ? icon_override_ : &icon_fetcher_;
    // Made in the page stack, where it stays, though only put into the stack's pages when first
    // shown: moved in from outside, it was styled again with everything it holds (10 ms).
    options.page_parent = stack_;
    auctions_ = std::make_unique<auc::AuctionsController>(
        hub_, price_override_ != nullptr ? *price_override_ : auctions_fetcher_, std::move(options));
    auctions_->after_timed_refresh = [this] { hourly_price_pass(10); };
    // The Hub's game scan is read only while no job of the window may replace it.
    auctions_->can_read_hub = [this] { return jobs_idle(); };
    // Not among the stack's pages until first shown: hidden, or the window's next show would show
    // it over them.
    if (auctions_->page() != nullptr) auctions_->page()->hide();
}

void MainWindow::build_status_bar() {
    status_label_ = new QLabel;
    status_label_->setTextFormat(Qt::PlainText);
    busy_bar_ = new QProgressBar;
    // A range of 0 to 0 runs as an endless busy indicator.
    busy_bar_->setRange(0, 0);
    busy_bar_->setTextVisible(false);
    statusBar()->addWidget(status_label_, 1);
    statusBar()->addPermanentWidget(busy_bar_);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
}

void MainWindow::start_timers() {
    game_timer_ = new QTimer(this);
    game_timer_->setInterval(2000);
    connect(game_timer_, &QTimer::timeout, this, &MainWindow::game_timer_tick);
    look_again_timer_ = new QTimer(this);
    look_again_timer_->setInterval(60000);
    // look_again leaves the look out while a job runs.
    connect(look_again_timer_, &QTimer::timeout, this, [this] { look_again(); });
    report_timer_ = new QTimer(this);
    report_timer_->setInterval(3600000);
    connect(report_timer_, &QTimer::timeout, this, [this] { hourly_report_pass(5); });
    report_start_timer_ = new QTimer(this);
    report_start_timer_->setSingleShot(true);
    report_start_timer_->setInterval(3000);
    connect(report_start_timer_, &QTimer::timeout, this, [this] { send_reports_now({}); });
    prices_start_timer_ = new QTimer(this);
    prices_start_timer_->setSingleShot(true);
    prices_start_timer_->setInterval(8000);
    connect(prices_start_timer_, &QTimer::timeout, this, [this] { get_prices_now(false, {}); });
    // The background runner drives all work in background mode.
    if (mode_ == Mode::Normal) {
        look_again_timer_->start();
        report_timer_->start();
        report_start_timer_->start();
        prices_start_timer_->start();
    }
}

int MainWindow::row_of(PageId id) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].id == id) return static_cast<int>(row);
    }
    return -1;
}

PageId MainWindow::page_at(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return PageId::your_game;
    return rows_[static_cast<std::size_t>(row)].id;
}

PageId MainWindow::current_page() const { return page_at(stack_->currentIndex()); }

void MainWindow::show_page(PageId id) {
    const int row = row_of(id);
    if (row >= 0) nav_->setCurrentRow(row);
}

void MainWindow::page_changed(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    // A read for the pages changes nothing the pages show before its completion does.
    if (!pages_free()) {
        // The list is disabled while busy; a row set from code keeps the old page, and the list
        // keeps pointing at it.
        const QSignalBlocker quiet(nav_);
        nav_->setCurrentRow(stack_->currentIndex());
        return;
    }
    const PageId id = rows_[static_cast<std::size_t>(row)].id;
    ensure_page(id, true);
    stack_->setCurrentIndex(row);
    chat_->setVisible(!page_hides_chat(id));
    switch (id) {
        case PageId::auctions:
            auctions_->request_sync();
            break;
        case PageId::install:
            if (mode_ == Mode::Normal) {
                game_timer_->start();
                check_game_running();
                return;
            }
            break;
        case PageId::talent_planner:
            // The characters saved since the page was last shown.
            talents_->reload();
            break;
        case PageId::send_to_game:
            send_->set_installs(send_targets_from_scan(*hub_.scan()));
            break;
        case PageId::backups:
            refresh_journal();
            break;
        case PageId::restore:
            refresh_backups_page();
            break;
        case PageId::sessions:
            refresh_sessions_page();
            break;
        case PageId::getting_started:
            refresh_start_at_login();
            break;
        case PageId::settings:
            refresh_install_count_line(QString());
            break;
        default:
            break;
    }
    game_timer_->stop();
    check_game_running();
}

void MainWindow::set_busy(bool busy, const QString& text) {
    if (busy) busy_focus_.hold(this, {nav_, stack_});
    nav_->setEnabled(!busy);
    stack_->setEnabled(!busy);
    // The page's row when the control that started the job is gone.
    if (!busy) busy_focus_.give_back(this, nav_);
    status_label_->setText(busy ? text : QString());
    statusBar()->setVisible(busy);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A read only reads: the runner waits for it as the window goes, and drops its completion.
    if (pages_free()) {
        QMainWindow::closeEvent(event);
        return;
    }
    status_label_->setText(QStringLiteral("Still working. Please wait; you can close the window when this is done."));
    event->ignore();
}

void MainWindow::game_timer_tick() {
    if (!isVisible() || current_page() != PageId::install) {
        game_timer_->stop();
    } else if (jobs_idle()) {
        check_game_running();
    }
}

void MainWindow::rescan() {
    if (follows_read([this] { rescan(); })) return;
    if (!jobs_idle()) return;
    hub_.scan_games();
    refresh_panels();
}

void MainWindow::rescan_and_look_again() {
    // The scan must not change under a read: the button waits for it.
    if (follows_read([this] { rescan_and_look_again(); })) return;
    if (!jobs_idle()) return;
    rescan();
    look_again();
}

void MainWindow::pick_game_folder() {
    if (follows_read([this] { pick_game_folder(); })) return;
    if (!jobs_idle()) return;
    QString folder;
    {
        const OpenDialog open;
        folder = dialogs().choose_folder(this, QStringLiteral("Choose the World of Warcraft folder"), QDir::homePath());
    }
    // A job that started while the chooser was open makes the choice void.
    if (!jobs_idle() || folder.isEmpty()) return;
    const hub::FolderChoice choice = hub_.choose_game_folder(folder.toStdString());
    if (choice.ok) refresh_panels();
    // A choice that could not be kept works for this run only: the player is told, or the next
    // start would look as if it had been forgotten.
    if (choice.ok && choice.kept) return;
    const OpenDialog open;
    dialogs().inform(this, QStringLiteral("Corvane Hub"), QString::fromStdString(choice.message));
}

}  // namespace hubui
