#pragma once

// Device time and the date texts shown with it.
//
// Device time is a signed 32-bit count of seconds from 01/01/1970 00:00:00
// local time, with no time zone and no daylight-saving adjustment: the PC's
// wall-clock reading is encoded unchanged. It is built by placing the day of
// the year within 1970 (a year of 365 days) and then adding the years, so in
// a leap year every reading from 29 February on counts one day later than the
// plain count, and 31 December counts as 1 January of the next year. Devices
// hold dates written this way; secondesEnDate() undoes the shift. Both
// directions must stay exactly as they are.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

namespace vantrel::core {

enum class DeviceTimeStatus {
    Ok,
    BeforeRange, // before 13/12/1901 20:45:52 (dates before 31/12/1899 give 0)
    AfterRange,  // after 19/01/2038 03:14:07
    InvalidDate, // not a valid date or time of day
};

struct [[nodiscard]] DeviceTime {
    std::int32_t seconds = 0; // 0 unless status is Ok
    DeviceTimeStatus status = DeviceTimeStatus::InvalidDate;

    [[nodiscard]] bool ok() const { return status == DeviceTimeStatus::Ok; }
};

// Device time of the date of `date` at the time of day of `time`, or at the
// time of day of `date` itself when `time` is not given. A reading that does
// not fit the signed 32-bit count is refused (status BeforeRange or
// AfterRange, seconds 0); it never wraps into another date.
DeviceTime dateEnSecondes(const QDateTime& date, std::optional<QTime> time = std::nullopt);

// The texts below are written in the user's regional formats, region (see
// services::RegionalSettings), whatever language the windows show.

// Display text of a device time: the date in the short-date pattern of
// region, a blank, then HH:mm:ss. -1, which an erased programming date (four
// bytes 0xFF) reads as, shows as 01/01/1970 00:00:00. An empty text for a
// value that is no number.
[[nodiscard]] QString secondesEnDate(double seconds, const QLocale& region);

// The time of day in the time format of region, with the 24-hour clock
// forced and no AM/PM marker nor time zone; an empty text when a field is
// out of range (hour 0-23, minute and second 0-59).
[[nodiscard]] QString formateHeure(int hour, int minute, int second, const QLocale& region);

// The short-date pattern of region (QLocale's pattern syntax).
[[nodiscard]] QString litFormatDateCourte(const QLocale& region);

// A date and time as the system writes them by default: the short date, a
// blank and the long time (with its AM/PM marker where region has one),
// without a time zone. Message boxes about the device carry it in their
// title, and the production report in its third line.
[[nodiscard]] QString texteDateHeure(const QDateTime& dateTime, const QLocale& region);

} // namespace vantrel::core
