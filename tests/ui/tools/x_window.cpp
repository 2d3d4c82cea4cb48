// The program's window seen from outside, for the scripts that run it under a test X server:
//
//   x_window wait <title> <timeout in ms>   prints the id of the first viewable top-level window
//                                           with exactly that title; exit 1 when none came in time
//   x_window shot <id> <file.ppm>           writes the window's pixels as a PPM image; exit 1 when
//                                           they cannot be read or are all of one colour (nothing
//                                           was painted)
//   x_window close <id>                     asks that window to close as a window manager would
//                                           (WM_DELETE_WINDOW); exit 1 when it does not take part
//   x_window icon <id>                      prints the sizes of the pictures of the window's icon
//                                           (16x16 32x32 ...); exit 1 when it has no icon
//   x_window click <id> <x> <y>             a left click at that point of the window
//   x_window type <id> <text>               types the text's ASCII characters into the window
//   x_window press <id> <key>...            presses named keys: Tab, space, Return, Up, Down, Escape
//   x_window watch <id> [<min ms> <quiet ms>]
//                                           pings the window (_NET_WM_PING) until SIGTERM or SIGINT
//                                           (or, with the two times, once min ms have passed and
//                                           every answer of the last quiet ms came within 50 ms)
//                                           and then prints the longest wait for an answer in ms
//                                           and the number of answers; exit 1 when the window does
//                                           not take part, went away, or left a ping unanswered
//                                           for 60 s

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/tools/x_input.h"
#include "tests/ui/tools/x_ping.h"
#include "tests/ui/tools/x_windows.h"

namespace {

volatile std::sig_atomic_t stop_watching = 0;

void stop_watch(int) { stop_watching = 1; }

int usage() {
    std::fprintf(
        stderr, "usage: x_window wait <title> <timeout in ms> | x_window shot <id> <file.ppm> | x_window close <id>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    hubui::tools::XDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "x_window: no X display\n");
        return 1;
    }
    if (std::strcmp(argv[1], "wait") == 0 && argc == 4) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atol(argv[3]));
        do {
            const xcb_window_t w = hubui::tools::x_find_window(display.connection, display.root(), argv[2]);
            if (w != XCB_WINDOW_NONE) {
                std::printf("%u\n", static_cast<unsigned>(w));
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        std::fprintf(stderr, "x_window: no window \"%s\" within %s ms\n", argv[2], argv[3]);
        return 1;
    }
    if (std::strcmp(argv[1], "shot") == 0 && argc == 4) {
        const auto w = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
        int width = 0;
        int height = 0;
        if (!hubui::tools::x_window_size(display.connection, w, width, height)) return 1;
        const hubui::tools::XPixels pixels = hubui::tools::x_window_pixels(display.connection, w, 0, 0, width, height);
        if (pixels.rgb.empty()) {
            std::fprintf(stderr, "x_window: the pixels of window %s cannot be read\n", argv[2]);
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        out.write(pixels.rgb.data(), static_cast<std::streamsize>(pixels.rgb.size()));
        if (!out.flush()) return 1;
        std::set<std::string> colours;
        for (std::size_t i = 0; i < pixels.rgb.size() && colours.size() < 2; i += 3)
            colours.insert(pixels.rgb.substr(i, 3));
        if (colours.size() < 2) {
            std::fprintf(stderr, "x_window: window %s is all of one colour\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
        const auto w = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
        if (hubui::tools::x_ask_to_close(display.connection, w)) return 0;
        std::fprintf(stderr, "x_window: window %s cannot be asked to close\n", argv[2]);
        return 1;
    }
    const auto w = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    if (std::strcmp(argv[1], "icon") == 0 && argc == 3) {
        const auto sizes = hubui::tools::x_icon_sizes(display.connection, w);
        if (sizes.empty()) {
            std::fprintf(stderr, "x_window: window %s has no icon\n", argv[2]);
            return 1;
        }
        for (std::size_t i = 0; i < sizes.size(); ++i)
            std::printf("%s%ux%u", i == 0 ? "" : " ", sizes[i].first, sizes[i].second);
        std::printf("\n");
        return 0;
    }
    if (std::strcmp(argv[1], "click") == 0 && argc == 5) {
        if (hubui::tools::x_click(display.connection, display.root(), w, std::atoi(argv[3]), std::atoi(argv[4])))
            return 0;
        std::fprintf(stderr, "x_window: cannot click into window %s\n", argv[2]);
        return 1;
    }
    if ((std::strcmp(argv[1], "type") == 0 && argc == 4) || (std::strcmp(argv[1], "press") == 0 && argc >= 4)) {
        const hubui::tools::XKeyboardMap map = hubui::tools::x_keyboard_map(display.connection);
        const bool typing = argv[1][0] == 't';
        std::vector<std::string> keys;
        if (typing) {
            for (const char c : std::string(argv[3]))
                keys.emplace_back(1, c);
        } else {
            keys.assign(argv + 3, argv + argc);
        }
        for (const std::string& key : keys) {
            const xcb_keysym_t symbol = hubui::tools::x_keysym_of(typing && key == " " ? "space" : key);
            if (symbol == 0 || !hubui::tools::x_stroke(display.connection, display.root(), w, map, symbol)) {
                std::fprintf(stderr, "x_window: cannot press \"%s\" in window %s\n", key.c_str(), argv[2]);
                return 1;
            }
        }
        return 0;
    }
    if (std::strcmp(argv[1], "watch") == 0 && (argc == 3 || argc == 5)) {
        std::signal(SIGTERM, stop_watch);
        std::signal(SIGINT, stop_watch);
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point quiet_since = start;
        const auto min_wait = std::chrono::milliseconds(argc == 5 ? std::atol(argv[3]) : 0);
        const auto quiet_wait = std::chrono::milliseconds(argc == 5 ? std::atol(argv[4]) : 0);
        const auto settled = [&] {
            const Clock::time_point now = Clock::now();
            return argc == 5 && now - start >= min_wait && now - quiet_since >= quiet_wait;
        };
        const hubui::tools::XPingWatch watch = hubui::tools::x_ping_watch(
            display.connection, display.root(), w, [&] { return stop_watching != 0 || settled(); }, 10, 60000,
            [&](double waited_ms) {
                if (waited_ms > 50) quiet_since = Clock::now();
            });
        std::printf("%.0f %d\n", watch.longest_ms, watch.answers);
        if (!watch.takes_part) std::fprintf(stderr, "x_window: window %s does not answer pings\n", argv[2]);
        if (watch.gone) std::fprintf(stderr, "x_window: window %s went away while it was watched\n", argv[2]);
        if (watch.unanswered) std::fprintf(stderr, "x_window: window %s left a ping unanswered for 60 s\n", argv[2]);
        return watch.takes_part && !watch.gone && !watch.unanswered ? 0 : 1;
    }
    return usage();
}
