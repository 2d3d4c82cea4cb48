#pragma once

// The auctions controller over a small world: the desk's fixture world (a WoW Forever game folder,
// a data folder and the price server's documents), a Hub whose data folder it is, a price server
// whose questions can be held, a clock the test sets, and an export chooser that answers from a
// script. The Hub has not scanned the game, so the syncs work from the region the price settings
// or the default give ("us").

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/hub.h"
#include "tests/auction/desk/desk_world.h"
#include "tests/support/fakes.h"
#include "tests/ui/auction/support/gated_price_fetcher.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"

namespace hubui::auc::test {

// Runs the event loop until `done` says so or the time-out passes; true when it said so.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 30000) {
    QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

class ControllerWorld {
public:
    static constexpr const char* region = "us";

    // A data folder below the fixture's, when given (e.g. one the store rules refuse).
    explicit ControllerWorld(std::string data_below = {}) : data_below_(std::move(data_below)), hub(setup()) {}
    ~ControllerWorld() {
        fetcher.open_gate();
        controller.reset();
        // The controller leaves its page to whoever holds it: here, the test.
        delete page.data();
    }
    ControllerWorld(const ControllerWorld&) = delete;
    ControllerWorld& operator=(const ControllerWorld&) = delete;

    static std::string houses_url() { return hub::test::DeskWorld::houses_url(region); }
    static std::string history_url(const std::string& house, long long item) {
        return hub::test::DeskWorld::history_url(house, item, region);
    }

    // One house with a summary of a few items, answered by the server.
    void serve_market(const std::string& house = "1-horde") {
        using namespace hub::test;
        fetcher.server().answer(houses_url(), 200, houses_doc({{house, "Horde"}}, now - hour, 0, region));
        fetcher.server().answer(DeskWorld::catalog_url(region), 200,
                                catalog_doc({{2770, "Copper Ore"}, {2840, "Copper Bar"}}, now - hour, region));
        fetcher.server().answer(
            DeskWorld::summary_url(house, region), 200,
            summary_doc(house, "Horde", {summary_row(2770), summary_row(2840)}, now - hour, 0, region));
    }

    AuctionsController& make(bool auto_refresh = false) {
        AuctionsController::Options options;
        options.auto_refresh = auto_refresh;
        options.jitter_seconds = 0;
        options.clock = [this] { return clock_now; };
        options.icon_fetcher = icon_fetcher;
        options.choose_export_file = [this] {
            ++choices;
            return export_file;
        };
        controller = std::make_unique<AuctionsController>(hub, fetcher, std::move(options));
        page = controller->page();
        return *controller;
    }

    bool settle() {
        return wait_until([this] { return controller->settled(); });
    }
    int forced_syncs() const { return fetcher.calls_to(houses_url()); }

    std::string store_text(const std::string& name) const {
        return lw::test::TempFolder::read(world.data() + "/" + name + ".lua");
    }

private:
    // First, as the Hub's setup reads it.
    std::string data_below_;

public:
    hub::test::DeskWorld world;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock stamps;
    hub::Hub hub;
    GatedPriceFetcher fetcher;
    double clock_now = hub::test::now;
    QString export_file;
    int choices = 0;
    IconFetcher* icon_fetcher = nullptr;
    std::unique_ptr<AuctionsController> controller;
    QPointer<AuctionsPage> page;

private:
    hub::HubSetup setup() {
        hub::HubSetup s;
        s.fs = &world.fs;
        s.wow = &wow;
        s.clock = &stamps;
        s.data_folder = data_below_.empty() ? world.data() : world.data() + "/" + data_below_;
        s.temp_folder = world.temp.make_dir("tmp");
        return s;
    }
};

}  // namespace hubui::auc::test
