/*
 * Holds LocalDateTime to the behaviour of QDateTime: the same fields, day arithmetic, ordering and
 * ISO text, with null values and clock changes included. Most tests build a QDateTime, convert it,
 * and compare what comes back with the source. The daylight-saving test swaps the TZ variable of
 * the whole process for its duration, so its zone object must exist before the first local time is
 * built. The last test walks the calendar and compares parsed text with QDate.
 */
#include "core/dates.h"
#include "core/local_date_time.h"
#include "support/repository_fixtures.h"

#include <gtest/gtest.h>
#include <ctime>
#include <iterator>

using namespace tallimor;

using test::localTime;

TEST(LocalDateTime, KeepsWhatAQDateTimeHolds)
{
    // The 1969 row is -1 ms counted from the start of 1970. Dividing by the 86,400,000 ms of a day
    // truncates to day 0, the wrong date; flooring gives day -1 with 86,399,999 ms left over,
    // which is 23:59:59.999.
    const QDateTime cases[] = {
        localTime(2025, 5, 3, 9, 30, 15, 123),
        localTime(2024, 2, 29, 23, 59, 59, 999),
        localTime(2026, 1, 1),
        localTime(1970, 1, 1),
        localTime(1969, 12, 31, 23, 59, 59, 999), // before the count's start: floor, not truncation
        localTime(1901, 7, 4, 12),
        localTime(2199, 12, 31, 0, 0, 0, 1),
    };
    for (const QDateTime& value : cases) {
        const LocalDateTime stored(value);
        const QString text = value.toString(Qt::ISODateWithMs);
        EXPECT_EQ(stored.date(), value.date()) << qPrintable(text);
        EXPECT_EQ(stored.time(), value.time()) << qPrintable(text);
        EXPECT_EQ(stored.toDateTime(), value) << qPrintable(text);
        EXPECT_EQ(dates::toIso(stored), dates::toIso(value)) << qPrintable(text);
        // parseStored returns an optional, and an empty one compares unequal to a value, so a
        // failed parse fails this check without being dereferenced.
        EXPECT_EQ(dates::parseStored(dates::toIso(stored).toUtf8()), stored) << qPrintable(text);
        // 40 days is longer than any month and 400 longer than any year, so these two steps cross
        // a month end and a year end for each row.
        EXPECT_EQ(stored.addDays(40).toDateTime(), value.addDays(40)) << qPrintable(text);
        EXPECT_EQ(stored.addDays(-400).toDateTime(), value.addDays(-400)) << qPrintable(text);
    }
}

TEST(LocalDateTime, AnInstantInAnotherZoneIsKeptAsItsLocalWallTime)
{
    const QDateTime utc(QDate(2025, 5, 3), QTime(7, 30), Qt::UTC);
    const LocalDateTime stored(utc);
    // QDateTime equality compares instants, whatever the zone, so the next check is needed to show
    // that the result is expressed in local time.
    EXPECT_EQ(stored.toDateTime(), utc);
    EXPECT_EQ(stored.toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(stored.date(), utc.toLocalTime().date());
}

TEST(LocalDateTime, NullIsLikeANullQDateTime)
{
    const LocalDateTime null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isValid());
    EXPECT_EQ(LocalDateTime(QDateTime()), null);
    // One invalid half makes the whole value null: 30 February is no date, and in the next check a
    // default QTime is no time.
    EXPECT_EQ(LocalDateTime(QDate(2025, 2, 30), QTime(9, 0)), null);
    EXPECT_EQ(LocalDateTime(QDate(2025, 2, 3), QTime()), null);
    EXPECT_TRUE(null.toDateTime().isNull());
    EXPECT_FALSE(null.date().isValid());
    EXPECT_TRUE(null.addDays(3).isNull());
    EXPECT_TRUE(dates::toIso(null).isEmpty());
    // Null sorts before real values, even one well before 1970.
    EXPECT_LT(null, LocalDateTime(localTime(1800, 1, 1)));
    EXPECT_EQ(null, QDateTime());
}

TEST(LocalDateTime, OrdersLikeTheInstantsItStandsFor)
{
    // The two values differ by a single millisecond, so an ordering that worked in whole seconds
    // would call them equal.
    const QDateTime earlier = localTime(2025, 5, 3, 9, 0, 0, 1);
    const QDateTime later = localTime(2025, 5, 3, 9, 0, 0, 2);
    const LocalDateTime a(earlier), b(later);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, LocalDateTime(earlier));
    // Against a QDateTime, either way round.
    EXPECT_TRUE(a < later);
    EXPECT_TRUE(later > a);
    EXPECT_TRUE(a == earlier);
    EXPECT_TRUE(earlier == a);
    EXPECT_TRUE(b >= earlier);
    EXPECT_FALSE(b <= earlier);
    EXPECT_TRUE(a != later);
}

namespace {

// Puts the process in a zone with daylight-saving time for one test; a POSIX rule needs
// no zone files.
class DaylightSavingZone {
public:
    // qgetenv gives an empty array both for an unset variable and for an empty one, so the flag
    // records which of the two it was.
    DaylightSavingZone() : m_previous(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        // Five hours behind UTC in winter. Daylight time runs from the second Sunday of March to
        // the first Sunday of November, which in 2026 are 8 March and 1 November; both changes
        // come at 02:00, the POSIX default.
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        // The C library caches the zone, so it must be told to read TZ again after each change.
        tzset();
    }
    ~DaylightSavingZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace

TEST(LocalDateTime, WallTimesAroundDaylightSavingChangesBecomeTheSameInstants)
{
    const DaylightSavingZone zone;
    // If the zone did not take effect, the rows below would pass without testing a clock change,
    // so the test stops here.
    ASSERT_NE(localTime(2026, 7, 1, 12).offsetFromUtc(), localTime(2026, 1, 1, 12).offsetFromUtc()) << "no DST in effect";
    // The rows keep out of 02:00 to 03:00 on 8 March, which is skipped, and 01:00 to 02:00 on 1
    // November, which happens twice: a wall time alone does not name one instant there.
    const QDateTime cases[] = {
        localTime(2026, 3, 8, 1, 59, 59, 999), // the last moment before clocks go forward
        localTime(2026, 3, 8, 3, 0),
        localTime(2026, 7, 1, 12, 0),
        localTime(2026, 11, 1, 0, 30),
        localTime(2026, 11, 1, 2, 30), // after clocks went back
        localTime(2026, 12, 24, 23, 59, 59),
    };
    for (const QDateTime& value : cases) {
        const LocalDateTime stored(value);
        const QString text = dates::toIso(value);
        EXPECT_EQ(stored.toDateTime(), value) << qPrintable(text);
        EXPECT_EQ(stored.toDateTime().offsetFromUtc(), value.offsetFromUtc()) << qPrintable(text);
        EXPECT_EQ(dates::toIso(stored), text);
        // A rental due a week later is due at the same time of day, whatever the clocks did.
        EXPECT_EQ(dates::toIso(stored.addDays(7)), dates::toIso(value.addDays(7)));
    }
    // Compares neighbours, so the rows above must stay in time order.
    for (size_t i = 1; i < std::size(cases); ++i)
        EXPECT_LT(LocalDateTime(cases[i - 1]), LocalDateTime(cases[i])) << i;
}

TEST(LocalDateTime, StoredTextNamesTheSameCalendarDayAsQDate)
{
    // Every 29th day over the whole four-digit range lands on every day of the month and
    // every leap-year rule.
    for (QDate day(1, 1, 1); day.year() <= 9999; day = day.addDays(29)) {
        // The pattern pads the year to four digits, so year 1 is written 0001. Hour, minute,
        // second and millisecond all differ, so swapped fields would show.
        const QByteArray text = day.toString(u"yyyy-MM-dd").toLatin1() + "T13:14:15.016";
        const auto stored = dates::parseStored(text);
        ASSERT_TRUE(stored.has_value()) << text.constData();
        ASSERT_EQ(stored->date(), day) << text.constData();
        ASSERT_EQ(stored->time(), QTime(13, 14, 15, 16)) << text.constData();
    }
}
