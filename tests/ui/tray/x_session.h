#pragma once

// An X server of the test's own (Xvfb, on a display number it picks itself) for the tests that
// need a real desktop: the notification area is an X11 protocol between the program and a tray
// host, which the offscreen platform does not have. Started before the application object.

#include <sys/types.h>

#include <string>

namespace hubui::test {

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False, with the reason in error(), when Xvfb is missing or did not come up.
    bool ready() const { return !display_.empty(); }
    const std::string& error() const { return error_; }
    // ":N".
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

// The session the tests run in (made by main).
XSession& x_session();

}  // namespace hubui::test
