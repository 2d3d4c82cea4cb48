/*
 * Sets up the real application window for the tools and gives them ways to wait for it, paint it
 * and find a file in it. Waiting is done by running the event loop on the calling thread, so the
 * window stays live meanwhile. style_application comes before a RealWindow is built, so that the
 * window starts out with the names and theme.
 */
#include "tests/ui/tools/real_window.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include "core/base/folders.h"
#include "ui/app/start_up.h"
#include "ui/theme/apply.h"
#include "ui/window/pages/saved_data_page.h"

namespace hubui::tools {

void style_application(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Corvane Hub"));
    QApplication::setOrganizationName(QString::fromLatin1(organisation_name));
    QApplication::setOrganizationDomain(QString::fromLatin1(organisation_domain));
    QApplication::setStyle(QStringLiteral("Fusion"));
    theme::apply_theme(app);
}

RealWindow::RealWindow(lw::IPriceFetcher* prices)
    : fs_(lw::make_real_file_system()), wow_(lw::make_real_wow_process()), clock_(lw::make_system_clock()) {
    hub_ = std::make_unique<hub::Hub>(platform_hub_setup(fs_.get(), wow_.get(), clock_.get(), lw::data_folder()));
    hub_->sweep_stale_zip_folders();
    window_ = std::make_unique<MainWindow>(*hub_, MainWindow::Mode::Normal, nullptr, prices);
}

// The window was built on a reference to the Hub, and the Hub on raw pointers to the platform
// objects, so they go in that order; the platform members follow after this body.
RealWindow::~RealWindow() {
    window_.reset();
    hub_.reset();
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// time-out of 0.
bool wait_until(const std::function<bool()>& done, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

bool show_and_wait_exposed(QWidget& window, int timeout_ms) {
    window.show();
    return wait_until([&window] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); },
                      timeout_ms);
}

void settle_and_paint(QWidget& window) {
    // Posted events, zero timers and layout requests first, so the page is in its final shape.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Unlike update(), which only queues a paint, repaint() paints before it returns.
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QTreeWidgetItem* account_file_item(MainWindow& window, lw::Flavor flavor, const std::string& account) {
    SavedDataPage* page = window.saved_data_page();
    for (QTreeWidgetItemIterator it(page->files_tree()); *it != nullptr; ++it) {
        bool ok = false;
        const int index = (*it)->data(0, SavedDataPage::file_index_role).toInt(&ok);
        // Items without a file index, or with one outside the list, are passed over before the
        // index is used.
        if (!ok || index < 0 || static_cast<std::size_t>(index) >= page->saved_files().size()) continue;
        const lw::SavedVarsFile& file = page->saved_files()[static_cast<std::size_t>(index)];
        if (file.flavor == flavor && file.account == account && file.scope != 1 && !file.legacy) return *it;
    }
    return nullptr;
}

}  // namespace hubui::tools
