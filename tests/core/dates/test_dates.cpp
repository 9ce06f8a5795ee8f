// Device time: the leap-year shift both ways, checked against the civil
// calendar; the range of the 32-bit count; the texts of the user's regional
// formats, which the process's default locale does not change.

#include "core/dates/GestionDate.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::core {
namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return {QDate(y, m, d), QTime(h, min, s)}; }

// Seconds from 01/01/1970 00:00:00 to the same wall-clock reading, from the
// civil calendar alone.
std::int64_t plainCount(const QDateTime& t)
{
    // Whole days times 86400 plus the time of day. Before 1970 the day part is negative and the
    // time still adds to it: 31/12/1969 23:00:00 is -86400 + 82800 = -3600. The 64-bit result also
    // holds readings outside the device's 32-bit range.
    return (t.date().toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

std::int32_t encode(const QDateTime& t)
{
    const DeviceTime result = dateEnSecondes(t);
    EXPECT_TRUE(result.ok()) << t.toString().toStdString();
    return result.seconds;
}

const QLocale kUk(QLocale::English, QLocale::UnitedKingdom); // dd/MM/yyyy

class DatesTest : public ::testing::Test {
protected:
    // A default locale of another date order, as an English window had
    // before the formats followed the region: the texts must not take it.
    DatesTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~DatesTest() override { QLocale::setDefault(saved_); }

private:
    // Filled before the constructor's body runs, so it holds the default locale from before
    // setDefault, and the destructor can put it back for the tests that follow.
    QLocale saved_;
};

TEST_F(DatesTest, WorkedValuesBothWays)
{
    struct Case {
        QDateTime reading;
        QDateTime countedAs; // the reading whose plain count is the device time
        const char* shown;
    };
    // From 29 February to the end of a leap year the device time is one day ahead of the plain
    // count, so 29/02/2012 carries the count of 01/03/2012. Decoding takes that day off again,
    // except for 31/12/2012: its count equals that of 01/01/2013 and is shown as such.
    const Case cases[] = {
        {at(1970, 1, 1), at(1970, 1, 1), "01/01/1970 00:00:00"},
        {at(2013, 12, 24, 10, 30), at(2013, 12, 24, 10, 30), "24/12/2013 10:30:00"},
        {at(2012, 2, 28, 23, 59, 59), at(2012, 2, 28, 23, 59, 59), "28/02/2012 23:59:59"},
        {at(2012, 2, 29), at(2012, 3, 1), "29/02/2012 00:00:00"},
        {at(2012, 3, 1), at(2012, 3, 2), "01/03/2012 00:00:00"},
        {at(2012, 12, 31), at(2013, 1, 1), "01/01/2013 00:00:00"},
        {at(2013, 1, 1), at(2013, 1, 1), "01/01/2013 00:00:00"},
        {at(2000, 2, 29, 12), at(2000, 3, 1, 12), "29/02/2000 12:00:00"}, // 2000 is a leap year
        {at(2000, 12, 30), at(2000, 12, 31), "30/12/2000 00:00:00"},
        {at(1968, 3, 1), at(1968, 3, 2), "01/03/1968 00:00:00"},
        {at(1969, 12, 31), at(1969, 12, 31), "31/12/1969 00:00:00"},
        {at(2038, 1, 19, 3, 14, 7), at(2038, 1, 19, 3, 14, 7), "19/01/2038 03:14:07"},
        {at(1901, 12, 13, 20, 45, 52), at(1901, 12, 13, 20, 45, 52), "13/12/1901 20:45:52"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::int32_t seconds = encode(c.reading);
        EXPECT_EQ(seconds, plainCount(c.countedAs));
        EXPECT_EQ(secondesEnDate(seconds, kUk), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(encode(at(2038, 1, 19, 3, 14, 7)), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(encode(at(1901, 12, 13, 20, 45, 52)), std::numeric_limits<std::int32_t>::min());
}

TEST_F(DatesTest, ShiftAroundTheLeapDays)
{
    // One second passes on the clock and the shift adds a day.
    EXPECT_EQ(encode(at(2012, 2, 29)) - encode(at(2012, 2, 28, 23, 59, 59)), 86400 + 1);
    // The last second of the leap year counts as 01/01/2013 23:59:59, which puts it 86399 seconds
    // after the midnight that follows it. Across this day, device times do not keep the order of
    // the readings.
    EXPECT_EQ(encode(at(2012, 12, 31, 23, 59, 59)) - encode(at(2013, 1, 1)), 86400 - 1);
    EXPECT_EQ(encode(at(2000, 2, 29)) - encode(at(2000, 2, 28)), 2 * 86400);
}

TEST_F(DatesTest, EveryDayComesBackExceptTheLastOfALeapYear)
{
    // From 1902 to 2037, at a time of day that moves through the day.
    int i = 0;
    for (QDate d(1902, 1, 1); d.year() < 2038; d = d.addDays(1), ++i) {
        // Each day moves the time by 3607 seconds, 1 h 0 min 7 s, and wraps at midnight: index 0
        // is read at 00:00:00, index 23 at 23:02:41, index 24 at 00:02:48.
        const QDateTime reading(d, QTime(0, 0).addSecs((i * 3607) % 86400));
        const std::int32_t seconds = encode(reading);
        const bool leap = QDate::isLeapYear(d.year());
        // Day 60 of a leap year is 29 February (31 + 29); in other years it is 1 March and nothing
        // is shifted.
        const bool shifted = leap && d.dayOfYear() >= 60;
        ASSERT_EQ(seconds, plainCount(reading) + (shifted ? 86400 : 0)) << d.toString(Qt::ISODate).toStdString();
        // A leap year's 31 December shares its counts with the next 1 January, and decoding gives
        // the latter at the same time of day.
        const QDateTime expected = leap && d.month() == 12 && d.day() == 31 ? reading.addDays(1) : reading;
        ASSERT_EQ(secondesEnDate(seconds, kUk), expected.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
            << d.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DatesTest, OutOfRangeIsRefusedNeverWrapped)
{
    struct Case {
        QDateTime reading;
        DeviceTimeStatus status;
    };
    const Case cases[] = {
        {at(2038, 1, 19, 3, 14, 8), DeviceTimeStatus::AfterRange},
        {at(2100, 6, 1), DeviceTimeStatus::AfterRange},
        {at(1901, 12, 13, 20, 45, 51), DeviceTimeStatus::BeforeRange},
        {at(1900, 1, 1), DeviceTimeStatus::BeforeRange},
        {at(1850, 1, 1), DeviceTimeStatus::BeforeRange}, // before 31/12/1899: 0
        {QDateTime(), DeviceTimeStatus::InvalidDate},
    };
    for (const auto& c : cases) {
        const DeviceTime result = dateEnSecondes(c.reading);
        EXPECT_EQ(result.status, c.status) << c.reading.toString().toStdString();
        // 0 is also the count of 01/01/1970 00:00:00, so the seconds alone do not tell a refusal:
        // callers have to look at the status.
        EXPECT_EQ(result.seconds, 0);
        EXPECT_FALSE(result.ok());
    }
}

TEST_F(DatesTest, TimeOfDayFromTheDateOrFromTheSecondArgument)
{
    const QDateTime reading = at(2013, 12, 24, 10, 30, 5);
    EXPECT_EQ(dateEnSecondes(reading).seconds, plainCount(reading));
    EXPECT_EQ(dateEnSecondes(reading, QTime(0, 0)).seconds, plainCount(at(2013, 12, 24)));
    EXPECT_EQ(dateEnSecondes(at(2013, 12, 24), QTime(23, 1, 2)).seconds, plainCount(at(2013, 12, 24, 23, 1, 2)));
    // An invalid QTime given as the argument is refused; it does not fall back to the reading's
    // own time.
    EXPECT_EQ(dateEnSecondes(reading, QTime()).status, DeviceTimeStatus::InvalidDate);
}

TEST_F(DatesTest, ErasedDateShowsTheStartOfDeviceTime)
{
    // -1 is singled out: plain arithmetic would give 31/12/1969 23:59:59. The other negative
    // counts below are decoded as usual.
    EXPECT_EQ(secondesEnDate(-1, kUk), QStringLiteral("01/01/1970 00:00:00"));
    EXPECT_EQ(secondesEnDate(-86400, kUk), QStringLiteral("31/12/1969 00:00:00"));
    EXPECT_EQ(secondesEnDate(-3600, kUk), QStringLiteral("31/12/1969 23:00:00"));
    // The count may be a double; its fraction is dropped, not rounded up to the next minute.
    EXPECT_EQ(secondesEnDate(59.9, kUk), QStringLiteral("01/01/1970 00:00:59"));
    EXPECT_EQ(secondesEnDate(std::numeric_limits<double>::quiet_NaN(), kUk), QString());
}

TEST_F(DatesTest, TimeTextForcesTheTwentyFourHourClock)
{
    struct Case {
        QLocale locale;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "13:04:05"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "13:04:05"},
        {QLocale(QLocale::German, QLocale::Germany), "13:04:05"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "13시 4분 5초"},
        {QLocale::c(), "13:04:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formateHeure(13, 4, 5, c.locale), QString::fromUtf8(c.text)) << c.locale.name().toStdString();
        // A value out of range gives an empty text in each of these locales: 24:00:00 is not taken
        // as midnight, nor 1:60:00 carried into 2:00:00.
        EXPECT_EQ(formateHeure(0, -1, 59, c.locale), QString());
        EXPECT_EQ(formateHeure(24, 0, 0, c.locale), QString());
        EXPECT_EQ(formateHeure(1, 60, 0, c.locale), QString());
    }
}

TEST_F(DatesTest, EveryLocaleShowsTheTimeOfDayOfTheDeviceTime)
{
    const std::int32_t seconds = encode(at(2013, 12, 24, 13, 4, 5));
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // The expected digits come from the locale too, since some locales write their own. Only
        // the end is compared because the date part differs; the blank before it makes sure the
        // hour begins there. Colons are expected even for Korean, unlike in formateHeure.
        const QString time = locale.toString(QTime(13, 4, 5), QStringLiteral("HH:mm:ss"));
        EXPECT_TRUE(secondesEnDate(seconds, locale).endsWith(u' ' + time)) << locale.name().toStdString();
    }
}

TEST_F(DatesTest, ShortDatePatternOfTheLocale)
{
    struct Case {
        QLocale locale;
        const char* pattern;
        const char* leapDay; // the device time of 29/02/2012 13:04:05
        const char* title;   // 15/01/2024 09:00:05 as the system writes it
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/MM/yyyy", "29/02/2012 13:04:05", "15/01/2024 09:00:05"},
        {QLocale(QLocale::French, QLocale::France), "dd/MM/yyyy", "29/02/2012 13:04:05", "15/01/2024 09:00:05"},
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yy", "29.02.12 13:04:05", "15.01.24 09:00:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yy", "2/29/12 13:04:05", "1/15/24 9:00:05 AM"},
        {QLocale::c(), "d MMM yyyy", "29 Feb 2012 13:04:05", "15 Jan 2024 09:00:05"},
    };
    const std::int32_t leapDay = encode(at(2012, 2, 29, 13, 4, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(litFormatDateCourte(c.locale), QString::fromLatin1(c.pattern));
        EXPECT_EQ(secondesEnDate(leapDay, c.locale), QString::fromLatin1(c.leapDay));
        // Here the locale's own clock applies, 9:00:05 AM for the United States, while
        // secondesEnDate above keeps 24 hours in the same locale.
        EXPECT_EQ(texteDateHeure(at(2024, 1, 15, 9, 0, 5), c.locale).toUtf8().toStdString(), c.title);
    }
}

} // namespace
} // namespace vantrel::core
