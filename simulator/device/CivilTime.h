#pragma once

// Civil (wall-clock) dates and times counted in milliseconds from
// 01/01/1970 00:00:00 of the same clock, with no time zone: the scale on
// which a device's clock runs.

#include <chrono>
#include <cstdint>
#include <optional>

namespace vantrel::sim {

struct CivilTime {
    int year = 1970;
    unsigned month = 1; // 1..12
    unsigned day = 1;   // 1..31
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned weekday = 4; // Monday = 1 ... Sunday = 7 (01/01/1970 was a Thursday)

    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

[[nodiscard]] inline CivilTime civilFromMs(std::int64_t ms)
{
    using namespace std::chrono;
    const auto tp = sys_time<milliseconds>(milliseconds(ms));
    const auto days = floor<std::chrono::days>(tp);
    const year_month_day ymd(days);
    const hh_mm_ss<milliseconds> hms(tp - days);
    CivilTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<unsigned>(ymd.month());
    t.day = static_cast<unsigned>(ymd.day());
    t.hour = static_cast<unsigned>(hms.hours().count());
    t.minute = static_cast<unsigned>(hms.minutes().count());
    t.second = static_cast<unsigned>(hms.seconds().count());
    t.weekday = weekday(days).iso_encoding();
    return t;
}

// Milliseconds of a civil date and time; nullopt for fields that make no
// date or time of day (the weekday is not looked at).
[[nodiscard]] inline std::optional<std::int64_t> msFromCivil(int y, unsigned mo, unsigned d, unsigned h, unsigned mi,
                                                             unsigned s)
{
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(mo), day(d)};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const auto tp = sys_days(ymd) + hours(h) + minutes(mi) + seconds(s);
    return duration_cast<milliseconds>(tp.time_since_epoch()).count();
}

} // namespace vantrel::sim
