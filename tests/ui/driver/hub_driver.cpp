// Corvane Hub's own start-up for the end-to-end tests of background mode. The runner's waits come
// from CORVANE_TEST_BACKGROUND_TIMINGS ("debounce,quit check,final delay" in milliseconds); both
// posters answer without any network; each pass the runner starts and finishes is added as a line
// to the file CORVANE_TEST_PASS_LOG ("start pass", "done pass", "start final", "done final").

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/reports/fake_report_poster.h"
#include "ui/app/start_up.h"
#include "ui/background/background_runner.h"
#include "ui/window/main_window.h"

namespace {

std::unique_ptr<lw::IReportPoster> offline_poster() {
    auto poster = std::make_unique<lw::test::FakeReportPoster>();
    poster->respond_with([](const lw::test::FakeReportPoster::Call&) {
        return lw::HttpResult{0, "no network in this test", {}};
    });
    return poster;
}

void log_line(const std::string& file, const std::string& line) {
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    hubui::RunHooks hooks;
    if (const char* timings = std::getenv("CORVANE_TEST_BACKGROUND_TIMINGS")) {
        hubui::BackgroundTimings& t = hooks.background;
        if (std::sscanf(timings, "%d,%d,%d", &t.debounce_ms, &t.quit_check_ms, &t.final_delay_ms) != 3) return 100;
    }
    const char* log = std::getenv("CORVANE_TEST_PASS_LOG");
    const std::string log_file = log != nullptr ? log : "";
    hooks.window_made = [](hubui::MainWindow& window) {
        window.set_report_poster(offline_poster());
        window.set_install_count_poster(offline_poster());
    };
    hooks.runner_made = [log_file](hubui::BackgroundRunner& runner) {
        QObject::connect(&runner, &hubui::BackgroundRunner::pass_started,
                         [log_file](bool final) { log_line(log_file, final ? "start final" : "start pass"); });
        QObject::connect(&runner, &hubui::BackgroundRunner::pass_finished,
                         [log_file](bool final) { log_line(log_file, final ? "done final" : "done pass"); });
    };
    return hubui::run_corvane_hub(argc, argv, hooks);
}
