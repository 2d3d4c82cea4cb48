/*
 * Turns Unix seconds into US Central text with integer calendar arithmetic, using no time zone
 * data from the system. Day numbers count from 1970-01-01: day_number and date_from_day_number are
 * inverses, and nth_sunday builds on the first. central_time_text finds the year in standard time,
 * compares the moment with both clock changes in UTC, and only then fixes the offset and the
 * label.
 */
#include "reports/texts/central_time.h"

#include <cmath>
#include <cstdio>

namespace lw {
namespace {

constexpr double latest_shown = 32'503'680'000;  // 3000-01-01 00:00 UTC
constexpr std::int64_t day_seconds = 86'400;

// C++ division rounds toward zero, so -1 / 86400 would be day 0; stepping the quotient down gives
// -1, the day before 1970. b must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days from 1970-01-01 to that date (eras of 400 years from 0000-03-01).
std::int64_t day_number(std::int64_t year, int month, int day) {
    // Counting years from March puts the leap day last. 1970-01-01 becomes shifted month 10 of
    // 1969, day_of_year 306, and the result is 0.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t shifted_month = month > 2 ? month - 3 : month + 9;
    const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + day_of_era - 719'468;
}

}  // namespace

CivilDate date_from_day_number(std::int64_t days) {
    const std::int64_t z = days + 719'468;
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t day_of_era = z - era * 146'097;
    // The three corrections take leap days out before dividing by 365. On the last day of an era,
    // 146096 - 100 + 4 - 1 = 145999 gives year 399; without the final 1 it would be 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

std::int64_t nth_sunday(std::int64_t year, int month, int n) {
    const std::int64_t first = day_number(year, month, 1);
    // 1970-01-01 was a Thursday: weekday 0 is Sunday.
    const std::int64_t weekday = ((first + 4) % 7 + 7) % 7;
    // The outer remainder keeps a month that starts on Sunday from skipping a week. March 2024
    // starts on a Friday (5), so the first Sunday is 2 days later, the 3rd.
    const std::int64_t first_sunday = first + (7 - weekday) % 7;
    return first_sunday + 7 * (n - 1);
}

std::string central_time_text(double unix_seconds) {
    if (!std::isfinite(unix_seconds) || unix_seconds <= 0 || unix_seconds > latest_shown) return {};
    const auto t = static_cast<std::int64_t>(std::floor(unix_seconds));
    // Standard time is enough to find the year, because both clock changes lie far from New Year.
    // An input of 0.5 makes s negative and falls on 1969-12-31 18:00, which is why the divisions
    // below must round down.
    std::int64_t s = t - 21'600;
    const std::int64_t year = date_from_day_number(floor_div(s, day_seconds)).year;
    // Clocks change at 2:00 local time: 08:00 UTC in March, when standard time ends, and 07:00 UTC
    // in November, when daylight time ends. The start is inclusive and the end exclusive.
    const bool daylight =
        t >= nth_sunday(year, 3, 2) * day_seconds + 28'800 && t < nth_sunday(year, 11, 1) * day_seconds + 25'200;
    if (daylight) s += 3'600;
    const std::int64_t day = floor_div(s, day_seconds);
    const CivilDate date = date_from_day_number(day);
    const std::int64_t second_of_day = s - day * day_seconds;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02lld:%02lld %s", static_cast<long long>(date.year), date.month,
                  date.day, static_cast<long long>(second_of_day / 3'600),
                  static_cast<long long>((second_of_day / 60) % 60), daylight ? "CDT" : "CST");
    return text;
}

}  // namespace lw
