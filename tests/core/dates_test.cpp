/*
 * Checks how dates become text and how text becomes dates, and how a test can pin the clock.
 * Display patterns are compared as exact strings while the default locale is German. Reading is
 * driven by one table that feeds both parseIso and parseStored, so the two readers are held to the
 * same accepted and rejected forms. The clock tests rest on block scope: a pin ends when its
 * ScopedFixedClock is destroyed.
 */
#include "core/clock.h"
#include "core/dates.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tallimor;

TEST(Dates, DisplayPatternsAreUsEnglishWhateverTheSystemLocale)
{
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault. The default is shared by the whole process, and the last statement puts it back
    // for later tests; EXPECT_ checks carry on after a failure, so that statement is still
    // reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime may3(QDate(2025, 5, 3), QTime(9, 30), Qt::LocalTime);
    EXPECT_EQ(dates::formatDate(may3), QStringLiteral("May 3, 2025"));
    EXPECT_EQ(dates::formatDayDate(may3), QStringLiteral("Sat, May 3, 2025"));
    EXPECT_EQ(dates::formatDayMonth(may3), QStringLiteral("Sat, May 3"));
    EXPECT_EQ(dates::formatDate(QDateTime(QDate(2024, 12, 25), QTime(0, 0))), QStringLiteral("Dec 25, 2024"));
    // The fourth QTime argument is milliseconds: 40 has to print as .040, not .40 or .4.
    EXPECT_EQ(dates::formatTimestamp(LocalDateTime(QDate(2025, 5, 3), QTime(9, 5, 7, 40))),
              QStringLiteral("2025-05-03 09:05:07.040"));
    EXPECT_EQ(dates::formatTimestamp(LocalDateTime()), QString());
    QLocale::setDefault(previous);
}

TEST(Dates, IsoTextAlwaysCarriesMilliseconds)
{
    EXPECT_EQ(dates::toIso(QDateTime(QDate(2025, 5, 3), QTime(9, 5, 7), Qt::LocalTime)),
              QStringLiteral("2025-05-03T09:05:07.000"));
    EXPECT_EQ(dates::toIso(QDateTime(QDate(2025, 5, 3), QTime(23, 59, 59, 120), Qt::LocalTime)),
              QStringLiteral("2025-05-03T23:59:59.120"));
}

struct ParseCase {
    const char* text;
    bool valid;
    QDateTime expected;
};

TEST(Dates, ParsesTheIsoFormsAColumnMayHold)
{
    const QDate d(2025, 5, 3);
    // Fractions are cut or padded to milliseconds: .123456 gives 123 and .5 gives 500. An offset
    // is taken off to reach UTC, so 09:30+02:00 is 07:30 UTC. Fields out of range reject the text
    // instead of rolling over, so 30 February does not become 2 March.
    const ParseCase cases[] = {
        {"2025-05-03", true, QDateTime(d, QTime(0, 0), Qt::LocalTime)},
        {"2025-05-03T09:30:00.000", true, QDateTime(d, QTime(9, 30), Qt::LocalTime)},
        {"2025-05-03 09:30:15", true, QDateTime(d, QTime(9, 30, 15), Qt::LocalTime)},
        {"2025-05-03T09:30", true, QDateTime(d, QTime(9, 30), Qt::LocalTime)},
        {"2025-05-03T09:30:15.123456", true, QDateTime(d, QTime(9, 30, 15, 123), Qt::LocalTime)},
        {"2025-05-03T09:30:15.5", true, QDateTime(d, QTime(9, 30, 15, 500), Qt::LocalTime)},
        {"2025-05-03T09:30:00Z", true, QDateTime(d, QTime(9, 30), Qt::UTC).toLocalTime()},
        {"2025-05-03T09:30:00+02:00", true, QDateTime(d, QTime(7, 30), Qt::UTC).toLocalTime()},
        {"not a date", false, {}},
        {"2025-13-03", false, {}},
        {"2025-02-30T10:00:00", false, {}},
        {"2025-05-03T25:00:00", false, {}},
        // The program's own form is read by a shorter path: the same calendar rules.
        {"2024-02-29T23:59:59.999", true, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::LocalTime)},
        {"2000-02-29T00:00:00.000", true, QDateTime(QDate(2000, 2, 29), QTime(0, 0), Qt::LocalTime)},
        {"0001-01-01T00:00:00.000", true, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime)},
        {"1969-12-31T23:59:59.999", true, QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime)},
        {"2023-02-29T10:00:00.000", false, {}},
        {"1900-02-29T10:00:00.000", false, {}},
        {"2025-04-31T10:00:00.000", false, {}},
        {"0000-01-01T10:00:00.000", false, {}},
        {"2025-05-03T24:00:00.000", false, {}},
        {"2025-05-03T23:60:00.000", false, {}},
        {"2025-05-03T23:00:60.000", false, {}},
        {"2025-05-03T23:00:00.-01", false, {}},
        {"2025-05-03T23:00:00+000", false, {}},
        {"", false, {}},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = dates::parseIso(QString::fromUtf8(c.text));
        // ASSERT ends the test here, because the checks below dereference the optional.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        // A listing reads the same forms as wall-clock times.
        const auto stored = dates::parseStored(QByteArrayView(c.text));
        ASSERT_EQ(stored.has_value(), c.valid) << c.text;
        // For rejected text the expected column is just a null placeholder and is not compared.
        if (c.valid) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
            EXPECT_EQ(*stored, c.expected) << c.text;
            EXPECT_EQ(*stored, LocalDateTime(c.expected)) << c.text;
        }
    }
}

TEST(Dates, WrittenTextReadsBackToTheSameInstant)
{
    // The 9 milliseconds must be written as .009; read back from .9 they would become 900.
    const QDateTime value(QDate(2026, 3, 8), QTime(2, 30, 1, 9), Qt::LocalTime);
    EXPECT_EQ(dates::parseIso(dates::toIso(value)), value);
}

TEST(Dates, EndOfDayIsTheLastWholeSecond)
{
    // The 250 milliseconds must vanish: the end of the day is 23:59:59.000, neither .250 nor .999.
    const QDateTime morning(QDate(2025, 5, 3), QTime(9, 0, 0, 250), Qt::LocalTime);
    EXPECT_EQ(dates::endOfDay(morning), QDateTime(QDate(2025, 5, 3), QTime(23, 59, 59), Qt::LocalTime));
}

TEST(Clock, FixedTimeHoldsForItsScope)
{
    const QDateTime pinned(QDate(2030, 1, 1), QTime(12, 0), Qt::LocalTime);
    {
        ScopedFixedClock fixed(pinned);
        EXPECT_EQ(Clock::now(), pinned);
    }
    EXPECT_NE(Clock::now(), pinned);
}

TEST(Clock, NestedPinsRestoreTheOuterOne)
{
    const QDateTime outer(QDate(2030, 1, 1), QTime(8, 0), Qt::LocalTime);
    const QDateTime inner(QDate(2030, 1, 2), QTime(9, 0), Qt::LocalTime);
    ScopedFixedClock first(outer);
    {
        // When this inner pin ends, the clock has to return to the first pin and not to the
        // running time.
        ScopedFixedClock second(inner);
        EXPECT_EQ(Clock::now(), inner);
    }
    EXPECT_EQ(Clock::now(), outer);
}
