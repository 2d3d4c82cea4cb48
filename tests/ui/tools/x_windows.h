#pragma once

// The few X requests the end-to-end run, the screenshots and the start-up benchmark need to see
// the program's window from outside, as a desktop would: find a top-level window by its title,
// and ask it to close the way a window manager's close button does (WM_DELETE_WINDOW). A plain
// test X server has no window manager, and destroying the window from outside (xdotool's
// windowclose) leaves the program running without its window.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hubui::tools {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XReply<Reply> x_reply(Reply* reply) {
    return XReply<Reply>(reply, &std::free);
}

inline xcb_atom_t x_atom(xcb_connection_t* c, std::string_view name) {
    auto reply = x_reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A text property of the window, or nothing when it has none of that type.
inline std::optional<std::string> x_text_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                                  xcb_atom_t type) {
    auto reply = x_reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr));
    if (!reply || reply->type != type || reply->format != 8) return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The title a window shows: the UTF-8 name when it has one, else the older one.
inline std::string x_window_title(xcb_connection_t* c, xcb_window_t w) {
    if (auto utf8 = x_text_property(c, w, x_atom(c, "_NET_WM_NAME"), x_atom(c, "UTF8_STRING"))) return *utf8;
    return x_text_property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or("");
}

inline bool x_viewable(xcb_connection_t* c, xcb_window_t w) {
    auto reply = x_reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE && !reply->override_redirect;
}

// The sizes of the pictures in the window's icon (_NET_WM_ICON: width, height, then that many
// pixels, for each picture), in the order given; none when it has no icon or a malformed one.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> x_icon_sizes(xcb_connection_t* c, xcb_window_t w) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    auto reply = x_reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, x_atom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1u << 22), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32) return sizes;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::uint64_t>(xcb_get_property_value_length(reply.get())) / 4;
    for (std::uint64_t at = 0; at + 2 <= count;) {
        const std::uint64_t pixels = std::uint64_t{values[at]} * values[at + 1];
        if (pixels == 0 || at + 2 + pixels > count) return {};
        sizes.emplace_back(values[at], values[at + 1]);
        at += 2 + pixels;
    }
    return sizes;
}

// The top-most viewable top-level window with exactly that title, or XCB_WINDOW_NONE.
inline xcb_window_t x_find_window(xcb_connection_t* c, xcb_window_t root, std::string_view title) {
    auto tree = x_reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Children come bottom to top.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        if (x_viewable(c, children[i]) && x_window_title(c, children[i]) == title) return children[i];
    }
    return XCB_WINDOW_NONE;
}

// Whether the window lists that protocol in its WM_PROTOCOLS.
inline bool x_takes_part(xcb_connection_t* c, xcb_window_t w, xcb_atom_t protocol) {
    const xcb_atom_t protocols = x_atom(c, "WM_PROTOCOLS");
    auto reply =
        x_reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, protocols, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    bool supported = false;
    for (int i = 0; i < count; ++i)
        supported = supported || atoms[i] == protocol;
    return supported;
}

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes the window; false when
// the window does not take part in that protocol.
inline bool x_ask_to_close(xcb_connection_t* c, xcb_window_t w) {
    const xcb_atom_t protocols = x_atom(c, "WM_PROTOCOLS");
    const xcb_atom_t delete_window = x_atom(c, "WM_DELETE_WINDOW");
    if (!x_takes_part(c, w, delete_window)) return false;

    // xcb_send_event copies 32 bytes whatever the event's type.
    char buffer[32] = {};
    auto* event = reinterpret_cast<xcb_client_message_event_t*>(buffer);
    event->response_type = XCB_CLIENT_MESSAGE;
    event->format = 32;
    event->window = w;
    event->type = protocols;
    event->data.data32[0] = delete_window;
    event->data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so the server has handled the request before this client may disconnect: a
    // request still unread when the connection closes can be dropped with it.
    auto error = x_reply(xcb_request_check(c, xcb_send_event_checked(c, 0, w, XCB_EVENT_MASK_NO_EVENT, buffer)));
    return !error;
}

// The window's pixels as 8-bit red, green, blue triples, row by row; empty when they cannot be read
// (a window of another depth than the usual 24 bits in 32).
struct XPixels {
    int width = 0;
    int height = 0;
    std::string rgb;
};

inline XPixels x_window_pixels(xcb_connection_t* c, xcb_window_t w, int x, int y, int width, int height) {
    XPixels out;
    auto image = x_reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    if (!image || (image->depth != 24 && image->depth != 32)) return out;
    const auto* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    if (length < width * height * 4) return out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // 32 bits a pixel, blue first (the X server's byte order on this machine).
    for (int i = 0; i < width * height; ++i) {
        out.rgb[static_cast<std::size_t>(i) * 3] = static_cast<char>(data[i * 4 + 2]);
        out.rgb[static_cast<std::size_t>(i) * 3 + 1] = static_cast<char>(data[i * 4 + 1]);
        out.rgb[static_cast<std::size_t>(i) * 3 + 2] = static_cast<char>(data[i * 4]);
    }
    return out;
}

inline bool x_window_size(xcb_connection_t* c, xcb_window_t w, int& width, int& height) {
    auto geometry = x_reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geometry) return false;
    width = geometry->width;
    height = geometry->height;
    return true;
}

// The connection to DISPLAY with its first screen's root window; null when there is no display.
struct XDisplay {
    XDisplay() {
        int screen_number = 0;
        connection = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(connection) != 0) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen_number && it.rem > 0; ++i)
            xcb_screen_next(&it);
        if (it.rem > 0) screen = it.data;
    }
    ~XDisplay() { xcb_disconnect(connection); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return screen != nullptr; }
    xcb_window_t root() const { return screen->root; }

    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
};

}  // namespace hubui::tools
