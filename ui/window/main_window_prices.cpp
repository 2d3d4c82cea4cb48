// The prices job of the main window: "Get prices now", the start-up shot and the hourly pass all
// start it on the first runner; its completion shows the "Auction prices" card's new text. Like
// the report job it does not switch the busy state on: the pages stay usable, but every flow
// waits for it.

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "ui/window/hourly_pass.h"
#include "ui/window/main_window.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/prices_card.h"

namespace hubui {

void MainWindow::get_prices_now(bool user_asked, std::function<void()> done) {
    // A read for the pages holds the runner for a moment; the pass follows it.
    if (follows_read([this, user_asked, done] { get_prices_now(user_asked, done); })) return;
    if (held()) {
        if (done) done();
        return;
    }
    prices_card_->get_button()->setEnabled(false);
    if (user_asked) prices_card_->add_getting_note();
    hub::JobStart start{hub::JobStart::failed};
    if (prices_fetcher_ != nullptr) {
        const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
        start = hub::start_prices(jobs_, hub_, *prices_fetcher_, now, user_asked,
                                  [this, done](hub::PricesView view) { prices_finished(view, done); });
    }
    if (!start) {
        prices_card_->get_button()->setEnabled(true);
        refresh_prices_card();
        if (done) done();
    }
}

void MainWindow::prices_finished(const hub::PricesView& view, const std::function<void()>& done) {
    prices_card_->get_button()->setEnabled(true);
    prices_card_->show_html(result_html(view.text));
    if (view.downloaded > 0) refresh_journal();
    if (done) done();
}

void MainWindow::hourly_price_pass(int tries) {
    hourly_pass(
        this, tries, price_retry_ms_, [this] { return held(); }, [this] { get_prices_now(false, {}); });
}

bool MainWindow::set_price_fetcher(std::unique_ptr<lw::IPriceFetcher> fetcher) {
    // The reads for the pages never fetch.
    if (!pages_free()) return false;
    prices_fetcher_ = std::move(fetcher);
    return true;
}

}  // namespace hubui
