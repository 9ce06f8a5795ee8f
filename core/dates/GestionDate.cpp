#include "core/dates/GestionDate.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vantrel::core {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

const QDate kEpoch(1970, 1, 1);
const QDate kEarliestDate(1899, 12, 31);

// Removes the time-zone fields ("t".."tttt") of a QLocale time format and,
// when dropAmPm is set, its AM/PM fields ("AP", "A", "ap", "a"); without an
// AM/PM field Qt counts the hours "h" and "hh" on the 24-hour clock. Quoted
// literals are kept as they are; brackets and blanks that only surrounded a
// removed field go with it.
QString withoutFields(const QString& format, bool dropAmPm)
{
    QString out;
    bool removedSomething = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A literal up to the closing quote; '' inside stands for a quote.
            qsizetype j = i + 1;
            while (j < n) {
                if (format[j] == u'\'') {
                    if (j + 1 < n && format[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += format.mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u't') {
            while (i < n && format[i] == u't')
                ++i;
            removedSomething = true;
            continue;
        }
        if (dropAmPm && (c == u'A' || c == u'a')) {
            ++i;
            if (i < n && (format[i] == u'P' || format[i] == u'p'))
                ++i;
            removedSomething = true;
            continue;
        }
        out += c;
        ++i;
    }
    if (!removedSomething)
        return out;

    // Tidy the unquoted parts: empty brackets, doubled and edge blanks.
    QString tidy;
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && (c == u'(' || c == u'[') && i + 1 < out.size() && out[i + 1] == (c == u'(' ? u')' : u']')) {
            ++i;
            continue;
        }
        if (!quoted && c == u' ' && (tidy.isEmpty() || tidy.endsWith(u' ')))
            continue;
        tidy += c;
    }
    while (tidy.endsWith(u' '))
        tidy.chop(1);
    return tidy;
}

QString time24Format(const QLocale& locale) { return withoutFields(locale.timeFormat(QLocale::LongFormat), true); }

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

DeviceTime dateEnSecondes(const QDateTime& date, std::optional<QTime> time)
{
    const QDate day = date.date();
    const QTime timeOfDay = time ? *time : date.time();
    if (!day.isValid() || !timeOfDay.isValid())
        return {0, DeviceTimeStatus::InvalidDate};
    if (day < kEarliestDate)
        return {0, DeviceTimeStatus::BeforeRange};

    // The day of the year placed within 1970, then the years added: the
    // source of the leap-year shift that devices rely on.
    const QDate placed = kEpoch.addDays(day.dayOfYear() - 1).addYears(day.year() - 1970);
    const std::int64_t total = (placed.toJulianDay() - kEpoch.toJulianDay()) * kSecondsPerDay + timeOfDay.hour() * 3600
        + timeOfDay.minute() * 60 + timeOfDay.second();
    if (total > std::numeric_limits<std::int32_t>::max())
        return {0, DeviceTimeStatus::AfterRange};
    if (total < std::numeric_limits<std::int32_t>::min())
        return {0, DeviceTimeStatus::BeforeRange};
    return {static_cast<std::int32_t>(total), DeviceTimeStatus::Ok};
}

QString secondesEnDate(double seconds, const QLocale& region)
{
    // Far beyond any 32-bit device time: no date to show.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return {};
    const auto value = static_cast<std::int64_t>(std::floor(seconds));

    QDate date = kEpoch;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (value != -1) {
        // -1 (an erased date) stays at 01/01/1970 00:00:00; other values,
        // earlier ones included, split into whole days, hours, minutes and
        // seconds.
        const std::int64_t minutes = floorDiv(value, 60);
        const std::int64_t hours = floorDiv(minutes, 60);
        const std::int64_t days = floorDiv(hours, 24);
        second = static_cast<int>(value - minutes * 60);
        minute = static_cast<int>(minutes - hours * 60);
        hour = static_cast<int>(hours - days * 24);
        date = kEpoch.addDays(days);
        // Undo the leap-year shift of dateEnSecondes.
        if (date.year() % 4 == 0 && (date.month() > 2 || (date.month() == 2 && date.day() == 29)))
            date = date.addDays(-1);
    }

    // The time of day that the formatter writes, in the form HH:mm:ss;
    // midnight when it refuses the fields. Its text is not parsed back:
    // Qt cannot read the digits of some locales (Adlam, Chakma) again.
    const QTime timeOfDay
        = formateHeure(hour, minute, second, region).isEmpty() ? QTime(0, 0) : QTime(hour, minute, second);
    return region.toString(date, litFormatDateCourte(region)) + u' '
        + region.toString(timeOfDay, QStringLiteral("HH:mm:ss"));
}

QString formateHeure(int hour, int minute, int second, const QLocale& region)
{
    if (!QTime::isValid(hour, minute, second))
        return {};
    return region.toString(QTime(hour, minute, second), time24Format(region));
}

QString litFormatDateCourte(const QLocale& region) { return region.dateFormat(QLocale::ShortFormat); }

QString texteDateHeure(const QDateTime& dateTime, const QLocale& region)
{
    return region.toString(dateTime.date(), QLocale::ShortFormat) + u' '
        + region.toString(dateTime.time(), withoutFields(region.timeFormat(QLocale::LongFormat), false));
}

} // namespace vantrel::core
