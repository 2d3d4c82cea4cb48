// When something happened, in local time: the time alone on the reference day, else with the
// month and day. English names whatever the locale.

#include "ui/auction/widgets/moment_text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <string>

#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/auction/support/time_zone.h"

namespace hubui::auc {
namespace {

using test::ScopedTimeZone;

constexpr double reference = 1'700'000'000;  // 2023-11-14 22:13:20 UTC

struct MomentCase {
    const char* zone;
    double t;
    const char* expected;
};

TEST(MomentText, TheReferenceDayShowsTheTimeAloneOtherDaysTheDateToo) {
    const MomentCase cases[] = {
        {"UTC0", reference, "10:13 PM"},
        {"UTC0", reference + 0.99, "10:13 PM"},
        {"UTC0", 1'699'920'000, "12:00 AM"},          // the day's first second
        {"UTC0", 1'699'919'999, "Nov 13, 11:59 PM"},  // the day before's last
        {"UTC0", reference + 7'200, "Nov 15, 12:13 AM"},
        {"UTC0", 1'672'531'200, "Jan 1, 12:00 AM"},
        {"UTC0", 1'699'963'200, "12:00 PM"},
        // Five hours west of UTC the same moments fall on other local days.
        {"EST5", reference, "5:13 PM"},
        {"EST5", reference + 7'200, "7:13 PM"},
        {"EST5", 1'699'920'000, "Nov 13, 7:00 PM"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.t));
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(moment_text(c.t, reference).toStdString(), c.expected);
    }
    QLocale::setDefault(saved);
}

TEST(MomentText, TimesBeyondAnyCalendarDoNotBreakIt) {
    const ScopedTimeZone zone("UTC0");
    EXPECT_EQ(moment_text(0, 0), "12:00 AM");
    EXPECT_FALSE(moment_text(std::numeric_limits<double>::quiet_NaN(), reference).isEmpty());
    EXPECT_FALSE(moment_text(1e300, reference).isEmpty());
    EXPECT_FALSE(moment_text(-1e300, reference).isEmpty());
}

}  // namespace
}  // namespace hubui::auc
