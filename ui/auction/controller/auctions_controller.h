#pragma once

// Ties the Auctions page to the auction desk. The controller owns the desk, a job runner of its
// own and the refresh schedule; it makes the page (which the main window's page stack then owns)
// and turns the page's handlers into requests. Exactly one desk operation runs at a time on the
// runner's worker, in this order of precedence: queued store changes, then a waiting sync
// (repeated requests merge, forced when any was), then the newest item history asked for, then
// the portfolio. Every result comes back to the page on the GUI thread. With auto refresh, a forced
// sync runs shortly after start and then when the schedule says the price server has news.
//
// Everything here runs on the GUI thread; only the desk operations run on the worker, and they
// reach back through a queued call to an object the controller owns, never through the page.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "auction/desk/auction_desk.h"
#include "auction/desk/auction_snapshot.h"
#include "auction/desk/item_history.h"
#include "auction/ledger/portfolio_filter.h"
#include "auction/portfolio/portfolio_data.h"
#include "auction/schedule/refresh_schedule.h"
#include "hub/hub.h"
#include "hub/jobs/job_runner.h"
#include "net/icon_fetcher.h"
#include "prices/net/price_fetcher.h"
#include "ui/auction/icons/icon_cache.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/page/auctions_page.h"

class QObject;
class QTimer;
class QWidget;

namespace hubui::auc {

class AuctionsController {
public:
    struct Options {
        // A forced sync shortly after start, then the refresh timer (the window's normal mode).
        bool auto_refresh = false;
        // The extra seconds after each announced refresh; negative or NaN picks 20 to 90 at random.
        double jitter_seconds = -1;
        // Seconds since the Unix epoch; empty: the system clock.
        std::function<double()> clock;
        // Asks where to export; empty: the save dialog.
        std::function<QString()> choose_export_file;
        // Item icon downloads; null: none.
        IconFetcher* icon_fetcher = nullptr;
        // The widget the page is made in, where it will be shown (the window's page stack); null:
        // a page of its own until it is put somewhere.
        QWidget* page_parent = nullptr;
    };

    // The fetcher serves every desk job; it must outlive the controller.
    AuctionsController(hub::Hub& hub, lw::IPriceFetcher& fetcher, Options options);
    // Waits for a running job; its result and anything queued are dropped. The page stays.
    ~AuctionsController();
    AuctionsController(const AuctionsController&) = delete;
    AuctionsController& operator=(const AuctionsController&) = delete;

    // A sync from what is kept (forced only when a forced one already waits), and the portfolio
    // again once the player has opened it; started as soon as the runner is free.
    void request_sync();

    // The main window's: run after each tick of the refresh timer; asked before each read of the
    // Hub's game scan (false: the controller uses its last copy).
    std::function<void()> after_timed_refresh;
    std::function<bool()> can_read_hub;

    // The page while it exists; the main window's stack owns it.
    AuctionsPage* page() const { return page_.data(); }
    // No job runs and nothing waits to run.
    bool settled() const;
    const hub::RefreshSchedule& schedule() const { return schedule_; }
    // The shot that starts the first forced sync (auto refresh only), and the refresh timer.
    QTimer* start_timer() const { return start_timer_; }
    QTimer* refresh_timer() const { return refresh_timer_; }
    int refresh_interval_ms() const { return refresh_interval_ms_; }
    const std::shared_ptr<const hub::AuctionSnapshot>& snapshot() const { return snapshot_; }
    // The item texts made for the snapshot's rows; null when there were none to make.
    const std::shared_ptr<const std::vector<MarketItemTexts>>& item_texts() const { return ahead_.texts; }
    // The ranks of the Screener's columns made for the snapshot's rows; null as the texts.
    const std::shared_ptr<const MarketColumnRanks>& column_ranks() const { return ahead_.ranks; }
    const std::shared_ptr<const hub::PortfolioData>& portfolio() const { return portfolio_; }
    // Null when the data folder is not safe for stores: then no icons are shown or downloaded.
    IconCache* icon_cache() const { return icon_cache_.get(); }

private:
    using Task = std::function<std::string()>;

    // What a new snapshot replaced, to be let go on the worker.
    struct Retired {
        std::shared_ptr<const hub::AuctionSnapshot> snapshot;
        MarketRowsAhead ahead;
    };

    AuctionsPage* make_page();
    void pump();
    void queue_task(Task task);
    // A store change of the desk as a task: empty when it went well, else the prefix and why not.
    void queue_desk_change(std::string failure_prefix, std::function<hub::DeskResult(hub::AuctionDesk&)> change);
    void ask_forced_sync();
    hub::AuctionInputs make_auction_inputs();
    double now() const;
    void export_csv(const lw::PortfolioFilter& filter);
    void on_task_done(const std::string& text);
    // The snapshot's sync began at that generation of the page's working watchlist; the text is a
    // task's that ran before the sync and must stay on the status line.
    void on_sync_done(bool forced, std::shared_ptr<const hub::AuctionSnapshot> snapshot,
                      std::uint64_t watchlist_generation, const std::string& task_text);
    // The rest of on_sync_done, once the item texts and column ranks of the snapshot's rows were
    // made on the worker (none when there were no rows).
    void finish_sync(bool forced, std::shared_ptr<const hub::AuctionSnapshot> snapshot, MarketRowsAhead ahead,
                     std::uint64_t watchlist_generation, const std::string& task_text);
    void on_history_done(hub::ItemHistory history);
    void on_portfolio_done(std::shared_ptr<const hub::PortfolioData> portfolio);
    void start_refresh();
    void refresh_timeout();
    void repaint_icons();

    hub::Hub& hub_;
    lw::IPriceFetcher& fetcher_;
    Options options_;
    hub::AuctionDesk desk_;
    hub::RefreshSchedule schedule_;
    std::unique_ptr<IconCache> icon_cache_;
    QPointer<AuctionsPage> page_;
    // The job completions, the timers and the page's handlers run in this object's context, so none
    // runs once the controller is gone.
    std::unique_ptr<QObject> context_;
    QTimer* start_timer_ = nullptr;
    QTimer* refresh_timer_ = nullptr;
    int refresh_interval_ms_ = 0;
    hub::AuctionInputs inputs_;
    std::shared_ptr<const hub::AuctionSnapshot> snapshot_;
    // The item texts and column ranks made for the snapshot's rows, which the page's tables share.
    MarketRowsAhead ahead_;
    std::shared_ptr<const hub::PortfolioData> portfolio_;
    bool sync_requested_ = false;
    bool sync_forced_ = false;
    bool portfolio_requested_ = false;
    bool portfolio_shown_ = false;
    std::int64_t history_item_ = 0;
    std::deque<Task> tasks_;
    // A task's status text, kept for the sync that waited behind the task.
    std::string task_text_;
    // Last, so that it goes first: it waits for a running job, which uses the desk and the fetcher.
    hub::JobRunner jobs_;
};

}  // namespace hubui::auc
