#pragma once

// Whether a program's GUI thread keeps answering, seen from outside the way a window manager
// tells a window that is "not responding": it sends the window _NET_WM_PING and the program answers
// it from its event loop (Qt does so on the GUI thread, while it handles the window's events). One
// ping is out at a time; the longest wait for an answer is how long the event loop was kept away,
// give or take the pause between pings.

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "tests/ui/tools/x_windows.h"

namespace hubui::tools {

struct XPingWatch {
    bool takes_part = false;  // the window lists _NET_WM_PING in WM_PROTOCOLS
    bool gone = false;        // the window was destroyed while it was watched
    bool unanswered = false;  // a ping went without answer for the whole answer limit
    int answers = 0;
    double longest_ms = 0;
};

// Pings until `stop` answers true, the window is gone, or one ping waits longer than
// `answer_limit_ms`. A ping still out when `stop` answers true counts with the time it waited.
// `on_answer`, when given, hears how long each answer took.
inline XPingWatch x_ping_watch(xcb_connection_t* c, xcb_window_t root, xcb_window_t w,
                               const std::function<bool()>& stop, int pause_ms, int answer_limit_ms,
                               const std::function<void(double)>& on_answer = {}) {
    using Clock = std::chrono::steady_clock;
    XPingWatch watch;
    const xcb_atom_t protocols = x_atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = x_atom(c, "_NET_WM_PING");
    watch.takes_part = x_takes_part(c, w, ping);
    if (!watch.takes_part) return watch;
    // Qt sends the answer to the root window for whoever listens for the root's own changes; the
    // window's end shows among the changes of the root's children.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::uint32_t serial = 0;
    while (!stop()) {
        ++serial;
        char buffer[32] = {};
        auto* event = reinterpret_cast<xcb_client_message_event_t*>(buffer);
        event->response_type = XCB_CLIENT_MESSAGE;
        event->format = 32;
        event->window = w;
        event->type = protocols;
        event->data.data32[0] = ping;
        event->data.data32[1] = serial;  // the time field; the program sends it back unchanged
        event->data.data32[2] = w;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, buffer);
        xcb_flush(c);
        const Clock::time_point sent = Clock::now();
        bool answered = false;
        while (!answered) {
            while (xcb_generic_event_t* got = xcb_poll_for_event(c)) {
                const std::uint8_t type = got->response_type & 0x7f;
                if (type == XCB_CLIENT_MESSAGE) {
                    const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(got);
                    answered = answered ||
                               (reply->window == root && reply->type == protocols && reply->data.data32[0] == ping &&
                                reply->data.data32[1] == serial && reply->data.data32[2] == w);
                } else if (type == XCB_DESTROY_NOTIFY) {
                    watch.gone = watch.gone || reinterpret_cast<xcb_destroy_notify_event_t*>(got)->window == w;
                }
                std::free(got);
            }
            const double waited = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            watch.longest_ms = std::max(watch.longest_ms, waited);
            if (answered) break;
            // Asked to stop while a ping is out: what it has waited so far counts.
            if (watch.gone || xcb_connection_has_error(c) != 0 || stop()) return watch;
            if (waited > answer_limit_ms) {
                watch.unanswered = true;
                return watch;
            }
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&fd, 1, 2);
        }
        ++watch.answers;
        if (on_answer) on_answer(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    return watch;
}

}  // namespace hubui::tools
