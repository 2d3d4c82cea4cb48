#pragma once

// Times of the last report try as the report server's people read them: US Central time with the
// United States daylight-saving rule built in, whatever the user's own time zone.

#include <cstdint>
#include <string>

namespace lw {

struct CivilDate {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;

    bool operator==(const CivilDate&) const = default;
};

// "YYYY-MM-DD hh:mm CST" or "... CDT"; empty for a time that is not finite, 0 or less, or after
// 3000-01-01 00:00 UTC.
std::string central_time_text(double unix_seconds);
// The proleptic Gregorian date of a day number (days since 1970-01-01; negative counts back).
CivilDate date_from_day_number(std::int64_t days);
// The day number of the n-th Sunday of that month.
std::int64_t nth_sunday(std::int64_t year, int month, int n);

}  // namespace lw
