// The longest time the window's GUI thread is away from its event loop while the user chooses a
// release zip on the Install page:
//
//   zip_open_stall <release zip> [runs]
//
// Builds the window as main does in normal mode on the home the environment names (a fixture home
// whose Downloads folder holds the release zip), shows "Install or update", and writes beside the
// zip a tampered copy: the same zip with the first byte of its first file's packed data changed,
// as if it had been damaged or altered after it was made. Then, runs times (5 by default), chooses
// the zip and then the tampered copy as the chooser would hand them over, each time waiting until
// the page shows what became of it and the window has painted it. A timer ticking every 10 ms on
// the GUI thread gives the longest gap between two ticks from the choice until then: 10 ms is an
// idle window, everything above it is time the window could not paint or answer. Prints per run
// that stall and the milliseconds until the page showed the result, then the medians, and the
// headline each zip was shown with.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "bench/stall_ticker.h"
#include "tests/ui/tools/real_window.h"
#include "ui/window/dialogs.h"
#include "ui/window/pages/install_page.h"

namespace {

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The zip with the first byte of the packed data of its first file changed; false when it has no
// such file or cannot be read or written.
bool write_tampered_copy(const std::string& zip, const std::string& copy) {
    std::ifstream in(zip, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    // Local headers one after another: signature, 26 bytes of fields, name, extra field, data.
    std::size_t at = 0;
    bool changed = false;
    while (at + 30 <= bytes.size() && little_endian(bytes, at, 4) == 0x04034b50u) {
        const std::size_t packed = little_endian(bytes, at + 18, 4);
        const std::size_t name_size = little_endian(bytes, at + 26, 2);
        const std::size_t data = at + 30 + name_size + little_endian(bytes, at + 28, 2);
        // A folder's entry has no contents to change, whatever its packed bytes say.
        const bool folder = name_size > 0 && at + 30 + name_size <= bytes.size() && bytes[at + 29 + name_size] == '/';
        if (!folder && packed > 0 && data < bytes.size()) {
            bytes[data] = static_cast<char>(bytes[data] ^ 0x5a);
            changed = true;
            break;
        }
        at = data + packed;
    }
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return changed && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zip_open_stall <release zip> [runs]\n");
        return 2;
    }
    const std::string good = argv[1];
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string tampered = good.substr(0, good.size() - 4) + "-tampered.zip";
    if (good.size() < 5 || !write_tampered_copy(good, tampered)) {
        std::fprintf(stderr, "zip_open_stall: could not write a tampered copy of %s\n", good.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    hubui::tools::style_application(app);
    bench::StallTicker ticker;
    hubui::tools::RealWindow real;
    hubui::MainWindow& window = real.window();
    if (!hubui::tools::show_and_wait_exposed(window, 60000)) {
        std::fprintf(stderr, "zip_open_stall: the window was not shown\n");
        return 1;
    }
    window.show_page(hubui::PageId::install);
    const auto settled = [&window] { return window.settled(); };

    QString chosen;
    hubui::dialogs().choose_file = [&chosen](QWidget*, const QString&, const QString&, const QString&) {
        return chosen;
    };
    struct Zip {
        const char* name;
        std::string path;
        std::vector<double> stalls;
        std::vector<double> shown;
        std::string headline;
    };
    std::vector<Zip> zips = {{"zip", good, {}, {}, {}}, {"tampered zip", tampered, {}, {}, {}}};
    for (int run = 0; run < runs; ++run) {
        for (Zip& zip : zips) {
            // The window's own start-up work and the reads after the last choice are done first.
            if (!hubui::tools::wait_until(settled, 600000)) return 1;
            hubui::tools::wait_until([] { return false; }, 300);
            hubui::tools::settle_and_paint(window);
            chosen = QString::fromStdString(zip.path);
            ticker.reset();
            QElapsedTimer timer;
            timer.start();
            window.pick_zip();
            // The page shows the zip state the Hub's own thread sees; the runs take turns, so the
            // state of this zip's path is the new one.
            if (!hubui::tools::wait_until([&] { return real.hub().zip()->zip_path == zip.path; }, 600000)) return 1;
            zip.shown.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            // What the completion asked for (the reads behind the cards) runs on the worker too;
            // the stall counts until the page has been painted with the result.
            if (!hubui::tools::wait_until(settled, 600000)) return 1;
            hubui::tools::settle_and_paint(window);
            zip.stalls.push_back(ticker.longest_ms());
            zip.headline = real.hub().zip()->text.headline;
            std::printf("run %d, %-12s: longest stall %6.1f ms, shown after %6.1f ms\n", run + 1, zip.name,
                        zip.stalls.back(), zip.shown.back());
            std::fflush(stdout);
        }
    }
    for (const Zip& zip : zips) {
        std::printf("median, %-12s: longest stall %6.1f ms, shown after %6.1f ms  (\"%s\")\n", zip.name,
                    median_of(zip.stalls), median_of(zip.shown), zip.headline.c_str());
    }
    return 0;
}
