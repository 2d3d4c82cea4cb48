#pragma once

// Qt sets the C locale to the user's. Texts that go into files and to servers must not change with
// it: tests switch to a locale that writes two and a half as "2,5" and check they stay the same.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "tests/support/ci.h"

namespace lw::test {

class DecimalCommaLocale {
public:
    DecimalCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && writes_decimal_comma()) {
                active_ = true;
                return;
            }
        }
        restore();
    }
    ~DecimalCommaLocale() { restore(); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when no such locale is there. The build makes de_DE.UTF-8 for ctest (through LOCPATH)
    // from the sources of Debian's package locales.
    bool active() const { return active_; }
    // Back to the locale the test started in; the destructor does it too.
    void restore() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    static bool writes_decimal_comma() {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 2.5);
        return std::string(probe) == "2,5";
    }

    std::string saved_;
    bool active_ = false;
};

}  // namespace lw::test

// The check needs the locale: skipped without it, except under CI, where the build makes one and a
// missing one must fail the run rather than turn the check off unnoticed.
#define CORVANE_NEED_DECIMAL_COMMA(locale)                                                   \
    do {                                                                                     \
        if (!(locale).active()) {                                                            \
            if (::lw::test::running_under_ci()) FAIL() << "no decimal-comma locale (CI)";    \
            GTEST_SKIP() << "no decimal-comma locale (the build makes de_DE.UTF-8 from the " \
                            "package locales, for ctest)";                                   \
        }                                                                                    \
    } while (false)
