#pragma once

// A local time zone for one test: the header's times are local, and a test must not depend on the
// zone of the machine it runs on. The old zone comes back when the object goes.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace hubui::auc::test {

class ScopedTimeZone {
public:
    // A POSIX zone text such as "UTC0" or "EST5", which needs no zone files.
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        if (old != nullptr) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace hubui::auc::test
