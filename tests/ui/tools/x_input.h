#pragma once

// Input for the program's window from outside, for the end-to-end run on a plain test X server:
// a left click at a point of the window and key strokes, sent to the window as synthetic events
// (the server's core SendEvent, which needs no extension). The program handles them as it handles
// a person's, but they go only to that window: a click does not move the pointer, and keys reach
// the widget that has the window's focus.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tests/ui/tools/x_windows.h"

namespace hubui::tools {

// The key codes of the server's keyboard that give each key symbol, unshifted or with Shift.
struct XKeyboardMap {
    xcb_keycode_t first = 0;
    int per_code = 0;
    std::vector<xcb_keysym_t> symbols;
};

inline XKeyboardMap x_keyboard_map(xcb_connection_t* c) {
    XKeyboardMap map;
    const xcb_setup_t* setup = xcb_get_setup(c);
    map.first = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto reply = x_reply(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, map.first, count), nullptr));
    if (!reply) return map;
    map.per_code = reply->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    map.symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    return map;
}

// The key code for the symbol and whether Shift is needed; code 0 when no key gives it.
struct XKey {
    xcb_keycode_t code = 0;
    bool shift = false;
};

inline XKey x_key_for(const XKeyboardMap& map, xcb_keysym_t symbol) {
    if (map.per_code <= 0) return {};
    const auto per_code = static_cast<std::size_t>(map.per_code);
    for (std::size_t i = 0; i < map.symbols.size(); i += per_code) {
        const auto code = static_cast<xcb_keycode_t>(map.first + i / per_code);
        if (map.symbols[i] == symbol) return {code, false};
        if (per_code > 1 && i + 1 < map.symbols.size() && map.symbols[i + 1] == symbol) return {code, true};
    }
    return {};
}

// The symbol of a key name ("Tab", "space", "Return", "Down", "Escape") or of one printable ASCII
// character; 0 for anything else.
inline xcb_keysym_t x_keysym_of(std::string_view name) {
    if (name == "Tab") return 0xff09;
    if (name == "Return") return 0xff0d;
    if (name == "Escape") return 0xff1b;
    if (name == "Down") return 0xff54;
    if (name == "Up") return 0xff52;
    if (name == "space") return 0x20;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f) return static_cast<xcb_keysym_t>(name[0]);
    return 0;
}

// The window's origin on the root window.
inline bool x_origin(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, std::int16_t& x, std::int16_t& y) {
    auto reply = x_reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
    if (!reply) return false;
    x = reply->dst_x;
    y = reply->dst_y;
    return true;
}

// Sends the 32 bytes of the event to the program that made the window, and waits until the server
// has handled the request.
inline bool x_send_to(xcb_connection_t* c, xcb_window_t w, const void* event) {
    char buffer[32] = {};
    std::memcpy(buffer, event, sizeof buffer);
    return !x_reply(xcb_request_check(c, xcb_send_event_checked(c, 0, w, XCB_EVENT_MASK_NO_EVENT, buffer)));
}

// A press and a release of the left button at (x, y) of the window.
inline bool x_click(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, int x, int y) {
    std::int16_t origin_x = 0;
    std::int16_t origin_y = 0;
    if (!x_origin(c, root, w, origin_x, origin_y)) return false;
    xcb_button_press_event_t event{};
    event.detail = 1;
    event.time = XCB_CURRENT_TIME;
    event.root = root;
    event.event = w;
    event.child = XCB_WINDOW_NONE;
    event.root_x = static_cast<std::int16_t>(origin_x + x);
    event.root_y = static_cast<std::int16_t>(origin_y + y);
    event.event_x = static_cast<std::int16_t>(x);
    event.event_y = static_cast<std::int16_t>(y);
    event.same_screen = 1;
    event.response_type = XCB_BUTTON_PRESS;
    if (!x_send_to(c, w, &event)) return false;
    event.response_type = XCB_BUTTON_RELEASE;
    event.state = XCB_BUTTON_MASK_1;
    return x_send_to(c, w, &event);
}

// A press and a release of the key that gives the symbol, with Shift held where it needs it.
inline bool x_stroke(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, const XKeyboardMap& map,
                     xcb_keysym_t symbol) {
    const XKey key = x_key_for(map, symbol);
    if (key.code == 0) return false;
    xcb_key_press_event_t event{};
    event.detail = key.code;
    event.time = XCB_CURRENT_TIME;
    event.root = root;
    event.event = w;
    event.child = XCB_WINDOW_NONE;
    event.same_screen = 1;
    event.state = key.shift ? XCB_MOD_MASK_SHIFT : 0;
    event.response_type = XCB_KEY_PRESS;
    if (!x_send_to(c, w, &event)) return false;
    event.response_type = XCB_KEY_RELEASE;
    return x_send_to(c, w, &event);
}

}  // namespace hubui::tools
