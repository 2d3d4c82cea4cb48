// The pass the background runner asks for after each save, and the place where a pass hands on
// from the report job to the prices job.

#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace hubui {

void MainWindow::run_background_pass(std::function<void()> done) {
    // Each step calls its done on every road (held, refused or finished), so done runs once: the
    // look, then the report job once the look has ended, then prices.
    std::function<void()> jobs = [this, done = std::move(done)] {
        send_reports_now([this, done] {
            if (!start_price_pass_for(done) && done) done();
        });
    };
    // A job or an open question holds the window: the look is left out (it would hold the runner
    // that the question's answer needs), and the two jobs call their done at once.
    if (!pages_free() || open_dialog_count() > 0) {
        jobs();
        return;
    }
    look_again(std::move(jobs));
}

bool MainWindow::start_price_pass_for(const std::function<void()>& done) {
    get_prices_now(false, done);
    return true;
}

}  // namespace hubui
