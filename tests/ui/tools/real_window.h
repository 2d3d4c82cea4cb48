#pragma once

// The program's window for the tools that drive it on a real X server (the screenshots and the
// window benchmarks): the application styled and the platform objects, the Hub and the main window
// built in normal mode, in the order main builds them, on the folders the environment names.
// Nothing here is reachable from the program itself.

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/wow_process.h"
#include "hub/hub.h"
#include "prices/net/price_fetcher.h"
#include "ui/window/main_window.h"

class QTreeWidgetItem;

namespace hubui::tools {

// The names, the Fusion style and the theme, as main sets them.
void style_application(QApplication& app);

class RealWindow {
public:
    // With a price server given, the Auctions page asks it instead of the network; it must outlive
    // the window.
    explicit RealWindow(lw::IPriceFetcher* prices = nullptr);
    ~RealWindow();
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    MainWindow& window() { return *window_; }
    hub::Hub& hub() { return *hub_; }

private:
    std::unique_ptr<lw::IFileSystem> fs_;
    std::unique_ptr<lw::IWowProcess> wow_;
    std::unique_ptr<lw::IClock> clock_;
    std::unique_ptr<hub::Hub> hub_;
    std::unique_ptr<MainWindow> window_;
};

// Runs the event loop until `done` says so or the time-out passes; true when it said so.
bool wait_until(const std::function<bool()>& done, int timeout_ms);
// Shows the window and waits until the X server has mapped and exposed it.
bool show_and_wait_exposed(QWidget& window, int timeout_ms);
// Lets queued work run, then paints the whole window now; its pixels are on the X server when this
// returns, ahead of any later request on the same connection.
void settle_and_paint(QWidget& window);

// The Saved data tree's item of that account's own file (the suite's, shared by its characters) in
// that game version, or null.
QTreeWidgetItem* account_file_item(MainWindow& window, lw::Flavor flavor, const std::string& account);

}  // namespace hubui::tools
