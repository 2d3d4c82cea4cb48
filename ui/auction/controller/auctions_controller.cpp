#include "ui/auction/controller/auctions_controller.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMetaObject>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

#include "auction/jobs/auction_jobs.h"
#include "auction/jobs/portfolio_job.h"
#include "core/store/hub_store.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/auction/tabs/change_columns.h"

namespace hubui::auc {
namespace {

// The first forced sync waits a moment, so the window is up and drawn before the price server is
// asked.
constexpr int first_sync_delay_ms = 1500;

double jitter_from(double asked) {
    if (asked >= 0) return asked;
    // Spreads the hourly questions of many installations over 20 to 90 seconds.
    return 20.0 + static_cast<double>(QRandomGenerator::global()->bounded(71));
}

std::string failure_text(const std::string& prefix, const hub::DeskResult& result) {
    return result.code == 0 ? std::string() : prefix + result.message;
}

}  // namespace

AuctionsController::AuctionsController(hub::Hub& hub, lw::IPriceFetcher& fetcher, Options options)
    : hub_(hub),
      fetcher_(fetcher),
      options_(std::move(options)),
      desk_(hub.setup.fs, hub.setup.data_folder),
      schedule_(jitter_from(options_.jitter_seconds)),
      context_(std::make_unique<QObject>()),
      jobs_([context = context_.get()](std::function<void()> completion) {
          // On the worker: the completion runs later on the GUI thread, in the context's thread.
          QMetaObject::invokeMethod(context, std::move(completion), Qt::QueuedConnection);
      }) {
    page_ = make_page();

    // Pictures are kept only where the hub keeps its stores: never inside a game install.
    const lw::HubStore store{hub.setup.fs, hub.setup.data_folder};
    if (store.folder_is_safe()) {
        const QString folder = QString::fromStdString(hub.setup.data_folder) + QStringLiteral("/icons");
        icon_cache_ = std::make_unique<IconCache>(
            folder, options_.icon_fetcher, [this] { return static_cast<qint64>(now()); }, hub.setup.fs);
        icon_cache_->icons_changed = [this] { repaint_icons(); };
        set_current_icon_cache(icon_cache_.get());
    }

    refresh_timer_ = new QTimer(context_.get());
    refresh_timer_->setSingleShot(true);
    QObject::connect(refresh_timer_, &QTimer::timeout, context_.get(), [this] { refresh_timeout(); });
    start_timer_ = new QTimer(context_.get());
    start_timer_->setSingleShot(true);
    start_timer_->setInterval(first_sync_delay_ms);
    QObject::connect(start_timer_, &QTimer::timeout, context_.get(), [this] { start_refresh(); });
    if (options_.auto_refresh) start_timer_->start();
}

AuctionsController::~AuctionsController() {
    if (icon_cache_ != nullptr && current_icon_cache() == icon_cache_.get()) set_current_icon_cache(nullptr);
    // The page may outlive the controller: its handlers must no longer reach it.
    if (page_ != nullptr) page_->set_callbacks({});
}

AuctionsPage* AuctionsController::make_page() {
    AuctionsPage::Callbacks callbacks;
    callbacks.refresh_clicked = [this] {
        if (portfolio_shown_) portfolio_requested_ = true;
        ask_forced_sync();
        pump();
    };
    callbacks.region_chosen = [this](std::string region) {
        queue_desk_change("The region could not be saved: ", [region = std::move(region)](hub::AuctionDesk& desk) {
            return desk.set_price_region(region);
        });
    };
    callbacks.house_chosen = [this](std::string house) {
        queue_desk_change("The auction house could not be shown: ", [house = std::move(house)](hub::AuctionDesk& desk) {
            return desk.choose_viewing_house(house);
        });
    };
    callbacks.own_house_chosen = [this](std::string key) {
        queue_desk_change("The auction house could not be saved: ",
                          [key = std::move(key)](hub::AuctionDesk& desk) { return desk.set_viewing_house_note(key); });
    };
    callbacks.claim_chosen = [this](std::string house, std::string realm) {
        std::string region = snapshot_ != nullptr ? snapshot_->region : std::string();
        const double time = now();
        queue_desk_change(
            "The auction house could not be saved: ",
            [house = std::move(house), region = std::move(region), realm = std::move(realm),
             time](hub::AuctionDesk& desk) { return desk.choose_auction_house(house, region, realm, time); });
    };
    callbacks.automatic_chosen = [this](std::string key) {
        queue_desk_change("The auction house could not be changed: ",
                          [key = std::move(key)](hub::AuctionDesk& desk) { return desk.forget_house_match(key); });
    };
    callbacks.item_selected = [this](std::int64_t item) {
        // A newer choice replaces one that has not run yet.
        history_item_ = item;
        pump();
    };
    callbacks.watchlist_changed = [this](std::vector<lw::WatchItem> items) {
        hub::AuctionDesk* desk = &desk_;
        tasks_.push_back([desk, items = std::move(items)] {
            return failure_text("The watchlist could not be saved: ", desk->save_watchlist(items));
        });
        // The list and its alerts come back from the store; the price server is not asked for it.
        sync_requested_ = true;
        pump();
    };
    callbacks.portfolio_wanted = [this] {
        portfolio_shown_ = true;
        portfolio_requested_ = true;
        pump();
    };
    callbacks.export_requested = [this](lw::PortfolioFilter filter) { export_csv(filter); };
    return new AuctionsPage(std::move(callbacks), options_.page_parent);
}

bool AuctionsController::settled() const {
    return !jobs_.busy() && tasks_.empty() && !sync_requested_ && history_item_ == 0 && !portfolio_requested_;
}

void AuctionsController::request_sync() {
    sync_requested_ = true;
    if (portfolio_shown_) portfolio_requested_ = true;
    pump();
}

void AuctionsController::ask_forced_sync() {
    sync_requested_ = true;
    sync_forced_ = true;
}

void AuctionsController::queue_task(Task task) {
    tasks_.push_back(std::move(task));
    pump();
}

void AuctionsController::queue_desk_change(std::string failure_prefix,
                                           std::function<hub::DeskResult(hub::AuctionDesk&)> change) {
    hub::AuctionDesk* desk = &desk_;
    tasks_.push_back([desk, prefix = std::move(failure_prefix), change = std::move(change)] {
        return failure_text(prefix, change(*desk));
    });
    // The task runs before the sync, so the sync already sees the change.
    ask_forced_sync();
    pump();
}

void AuctionsController::pump() {
    if (jobs_.busy()) return;
    if (!tasks_.empty()) {
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        const hub::JobStart start =
            hub::start_auction_task(jobs_, std::move(task), [this](std::string text) { on_task_done(text); });
        // No worker could be made: the change is lost, and the player is told.
        if (!start) on_task_done("Corvane Hub could not start the change. Nothing was saved.");
        return;
    }
    if (sync_requested_) {
        const bool forced = sync_forced_;
        sync_requested_ = false;
        sync_forced_ = false;
        if (forced && page_ != nullptr) page_->set_refreshing(true);
        const std::uint64_t generation = page_ != nullptr ? page_->watchlist_generation() : 0;
        std::string task_text = std::move(task_text_);
        task_text_.clear();
        const hub::JobStart start = hub::start_auction_sync(
            jobs_, desk_, make_auction_inputs(), &fetcher_, now(), forced,
            [this, forced, generation, task_text](std::shared_ptr<const hub::AuctionSnapshot> snapshot) {
                on_sync_done(forced, std::move(snapshot), generation, task_text);
            });
        if (!start && forced && page_ != nullptr) page_->set_refreshing(false);
        return;
    }
    if (history_item_ != 0) {
        const std::int64_t item = history_item_;
        history_item_ = 0;
        // Without a house there is nothing to ask; the request is not kept for later.
        if (snapshot_ != nullptr && !snapshot_->house_id.empty()) {
            const lw::V2HouseSummary* shown = snapshot_->shown_summary();
            const double summary_time = shown != nullptr ? shown->updated : 0;
            hub::start_auction_history(jobs_, desk_, snapshot_->region, snapshot_->house_id, item, &fetcher_, now(),
                                       summary_time,
                                       [this](hub::ItemHistory history) { on_history_done(std::move(history)); });
            return;
        }
    }
    if (portfolio_requested_) {
        portfolio_requested_ = false;
        hub::start_auction_portfolio(
            jobs_, desk_, make_auction_inputs(),
            [this](std::shared_ptr<const hub::PortfolioData> portfolio) { on_portfolio_done(std::move(portfolio)); });
    }
}

hub::AuctionInputs AuctionsController::make_auction_inputs() {
    if (!can_read_hub || can_read_hub()) inputs_ = hub_.auction_inputs();
    return inputs_;
}

double AuctionsController::now() const {
    if (options_.clock) return options_.clock();
    return static_cast<double>(QDateTime::currentSecsSinceEpoch());
}

void AuctionsController::export_csv(const lw::PortfolioFilter& filter) {
    if (portfolio_ == nullptr) return;
    const QString file =
        options_.choose_export_file
            ? options_.choose_export_file()
            : QFileDialog::getSaveFileName(page_ != nullptr ? page_->window() : nullptr,
                                           QStringLiteral("Export your auction ledger"),
                                           QDir::homePath() + QStringLiteral("/corvane-auction-ledger.csv"),
                                           QStringLiteral("CSV files (*.csv)"));
    if (file.isEmpty()) return;
    // The ledger as the page shows it now, and the time of the click.
    queue_task([desk = &desk_, path = file.toStdString(), portfolio = portfolio_, filter, time = now(),
                inputs = make_auction_inputs()] {
        return desk->export_ledger_csv(portfolio->parts, filter, time, path, inputs).message;
    });
}

void AuctionsController::on_task_done(const std::string& text) {
    if (!text.empty()) {
        if (page_ != nullptr) page_->set_status(QString::fromStdString(text));
        // The sync waiting behind the task would put its own status over the text a moment later.
        if (sync_requested_) task_text_ = text;
    }
    pump();
}

void AuctionsController::on_sync_done(bool forced, std::shared_ptr<const hub::AuctionSnapshot> snapshot,
                                      std::uint64_t watchlist_generation, const std::string& task_text) {
    // The tables' item texts of a large house, and the ranks of the Screener's columns, would cost
    // the GUI thread tens of milliseconds each; the worker makes them, and the page's tables take
    // them with the rows, so the Screener only puts its rows in order.
    if (snapshot != nullptr && !snapshot->item_rows.empty()) {
        const MarketModel::SharedRows rows(snapshot, &snapshot->item_rows);
        const ChangeColumns shown = shown_change_columns(snapshot.get());
        auto ahead = std::make_shared<MarketRowsAhead>();
        const hub::JobStart start =
            jobs_.start([rows, ahead, shown] { *ahead = make_rows_ahead(*rows, shown); },
                        [this, rows, ahead, forced, snapshot, watchlist_generation, task_text] {
                            keep_rows_ahead(rows, *ahead);
                            finish_sync(forced, snapshot, std::move(*ahead), watchlist_generation, task_text);
                        });
        if (start) return;
    }
    finish_sync(forced, std::move(snapshot), {}, watchlist_generation, task_text);
}

void AuctionsController::finish_sync(bool forced, std::shared_ptr<const hub::AuctionSnapshot> snapshot,
                                     MarketRowsAhead ahead, std::uint64_t watchlist_generation,
                                     const std::string& task_text) {
    Retired replaced{std::move(snapshot_), std::exchange(ahead_, std::move(ahead))};
    snapshot_ = std::move(snapshot);
    if (icon_cache_ != nullptr) {
        const lw::PriceConfigRead& settings = snapshot_->price_settings;
        icon_cache_->set_region(settings.endpoint, snapshot_->region, settings.ok && settings.enabled);
    }
    if (forced) {
        if (page_ != nullptr) page_->set_refreshing(false);
        const double t = now();
        schedule_.next_poll_time(snapshot_->poll, t);
        const double ms = schedule_.seconds_until_poll(t) * 1000.0;
        refresh_interval_ms_ = static_cast<int>(std::clamp(ms, 1000.0, static_cast<double>(INT_MAX)));
        if (options_.auto_refresh) refresh_timer_->start(refresh_interval_ms_);
    }
    if (page_ != nullptr) {
        page_->apply_snapshot(snapshot_, watchlist_generation);
        if (!task_text.empty()) page_->set_status(QString::fromStdString(task_text));
    }
    // Freeing the rows of a large house, their item texts and column ranks, costs the GUI thread
    // tens of milliseconds; what nothing else holds any more (the page's tables took the new ones,
    // or let go of the old while hidden), the worker lets go.
    if (replaced.snapshot.use_count() > 1) replaced.snapshot.reset();
    if (replaced.ahead.texts.use_count() > 1) replaced.ahead.texts.reset();
    if (replaced.ahead.ranks.use_count() > 1) replaced.ahead.ranks.reset();
    if ((replaced.snapshot != nullptr || replaced.ahead.texts != nullptr || replaced.ahead.ranks != nullptr) &&
        !jobs_.busy()) {
        auto retired = std::make_shared<Retired>(std::move(replaced));
        if (jobs_.start([retired] { *retired = {}; }, [this] { pump(); })) return;
    }
    pump();
}

void AuctionsController::on_history_done(hub::ItemHistory history) {
    std::shared_ptr<const lw::V2ItemHistory> kept;
    if (history.history) kept = std::make_shared<const lw::V2ItemHistory>(std::move(*history.history));
    if (page_ != nullptr)
        page_->show_history(history.item_id, std::move(kept), QString::fromStdString(history.message));
    pump();
}

void AuctionsController::on_portfolio_done(std::shared_ptr<const hub::PortfolioData> portfolio) {
    portfolio_ = std::move(portfolio);
    if (page_ != nullptr) page_->show_portfolio(portfolio_, now());
    pump();
}

void AuctionsController::start_refresh() {
    ask_forced_sync();
    pump();
}

void AuctionsController::refresh_timeout() {
    ask_forced_sync();
    pump();
    if (after_timed_refresh) after_timed_refresh();
}

void AuctionsController::repaint_icons() {
    if (page_ == nullptr) return;
    for (QAbstractItemView* view : page_->findChildren<QAbstractItemView*>())
        view->viewport()->update();
    page_->tint_item_tile();
}

}  // namespace hubui::auc
