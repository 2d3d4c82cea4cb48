// Times one start of a program to its first painted window, seen from outside on the X server,
// the same way for any program:
//
//   window_start_time <window title> <timeout in ms> <program> [arguments...]
//
// Prints two figures in milliseconds from just before the program is started: when its window
// with that title was mapped, and when that window was painted, that is when every one of 16 rows
// spread over the window shows something other than what the screen showed there before the
// program started (a window is mapped before its program has drawn into it, and Qt paints a whole
// window at once). Then asks the window to close as a window manager would, and waits for the
// program to end (killing it after 10 s). Exit 1 when no window came or it was not painted in time.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/ui/tools/x_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using hubui::tools::XDisplay;
using hubui::tools::XPixels;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the MapNotify of a top-level window with that title; XCB_WINDOW_NONE on time-out.
xcb_window_t wait_for_map(XDisplay& x, const std::string& title, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.connection)) {
            xcb_window_t mapped = XCB_WINDOW_NONE;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) mapped = map->window;
            }
            std::free(event);
            if (mapped != XCB_WINDOW_NONE && hubui::tools::x_window_title(x.connection, mapped) == title) return mapped;
        }
        pollfd fd{xcb_get_file_descriptor(x.connection), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
    return XCB_WINDOW_NONE;
}

bool row_differs(const XPixels& row, const XPixels& before, int x0, int y) {
    for (int x = 0; x < row.width; ++x) {
        if (x0 + x >= before.width || y >= before.height) return true;
        const std::size_t at = (static_cast<std::size_t>(y) * before.width + x0 + x) * 3;
        if (row.rgb.compare(static_cast<std::size_t>(x) * 3, 3, before.rgb, at, 3) != 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_start_time <window title> <timeout in ms> <program> [arguments...]\n");
        return 2;
    }
    const std::string title = argv[1];
    XDisplay x;
    if (!x.ok()) {
        std::fprintf(stderr, "window_start_time: no X display\n");
        return 1;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.connection, x.root(), XCB_CW_EVENT_MASK, &mask);
    const int screen_width = x.screen->width_in_pixels;
    const int screen_height = x.screen->height_in_pixels;
    const XPixels before = hubui::tools::x_window_pixels(x.connection, x.root(), 0, 0, screen_width, screen_height);
    if (before.rgb.empty()) return 1;

    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(std::atol(argv[2]));
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "window_start_time: cannot start %s\n", argv[3]);
        return 1;
    }

    int code = 1;
    const xcb_window_t window = wait_for_map(x, title, deadline);
    const double mapped_ms = ms_since(start);
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "window_start_time: no window \"%s\" was mapped\n", title.c_str());
    } else {
        auto geometry = hubui::tools::x_reply(
            xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr));
        bool painted = false;
        while (geometry && !painted && Clock::now() < deadline) {
            painted = true;
            for (int k = 0; k < 16 && painted; ++k) {
                const int y = (2 * k + 1) * geometry->height / 32;
                const XPixels row = hubui::tools::x_window_pixels(x.connection, window, 0, y, geometry->width, 1);
                painted = !row.rgb.empty() && row_differs(row, before, geometry->x, geometry->y + y);
            }
            if (!painted) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (painted) {
            std::printf("%.1f %.1f\n", mapped_ms, ms_since(start));
            code = 0;
        } else {
            std::fprintf(stderr, "window_start_time: the window was mapped but not painted in time\n");
        }
        hubui::tools::x_ask_to_close(x.connection, window);
    }

    const Clock::time_point end_by = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end_by) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "window_start_time: %s did not end after its window was closed\n", argv[3]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return code;
}
