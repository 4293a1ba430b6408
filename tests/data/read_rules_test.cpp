// The row-reading rules, one table per rule, on values shaped as SQLite hands them over.
#include "core/clock.h"
#include "data/models/row_reader.h"

#include <gtest/gtest.h>

using namespace tallimor;

namespace {
const QString kColumn = QStringLiteral("c");
const QVariant kNull = QVariant(QMetaType::fromType<QString>());
const QVariant kMissing; // the column is not in the row at all

Row rowWith(const QVariant& value)
{
    Row row;
    if (value.isValid())
        row.insert(kColumn, value);
    return row;
}
} // namespace

TEST(ReadRules, TextFallsBackToEmptyOrTheGivenDefault)
{
    const struct { QVariant value; QString expected; } cases[] = {
        {kMissing, QString()},
        {kNull, QString()},
        {QStringLiteral("Tent"), QStringLiteral("Tent")},
        {QString(), QString()},
        {QStringLiteral("  spaced  "), QStringLiteral("  spaced  ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read::text(rowWith(c.value), kColumn), c.expected);
    EXPECT_EQ(read::text(rowWith(kNull), kColumn, QStringLiteral("Good")), QStringLiteral("Good"));
    EXPECT_EQ(read::text(rowWith(QStringLiteral("Worn")), kColumn, QStringLiteral("Good")), QStringLiteral("Worn"));
}

TEST(ReadRules, RequiredIdFailsOnlyWhenMissingOrNotText)
{
    EXPECT_EQ(read::requiredText(rowWith(QStringLiteral("abc")), kColumn), QStringLiteral("abc"));
    EXPECT_EQ(read::requiredText(rowWith(QString::fromLatin1("")), kColumn), QString());
    for (const QVariant& bad : {kMissing, kNull, QVariant(qlonglong(7))})
        EXPECT_THROW(read::requiredText(rowWith(bad), kColumn), RecordError);
}

TEST(ReadRules, OptionalIdIsAbsentForNull)
{
    EXPECT_FALSE(read::optionalText(rowWith(kMissing), kColumn).has_value());
    EXPECT_FALSE(read::optionalText(rowWith(kNull), kColumn).has_value());
    EXPECT_EQ(read::optionalText(rowWith(QStringLiteral("inv-1")), kColumn), QStringLiteral("inv-1"));
}

TEST(ReadRules, IntegerFallsBackForNullAndWrongTypes)
{
    const struct { QVariant value; qint64 expected; } cases[] = {
        {kMissing, 5},
        {kNull, 5},
        {QVariant(qlonglong(42)), 42},
        {QVariant(qlonglong(-3)), -3},
        {QVariant(qlonglong(0)), 0},
        {QStringLiteral("abc"), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read::integer(rowWith(c.value), kColumn, 5), c.expected);
}

TEST(ReadRules, FlagIsTrueOnlyForTheIntegerOne)
{
    const struct { QVariant value; bool expected; } cases[] = {
        {kMissing, false}, {kNull, false}, {QVariant(qlonglong(1)), true},
        {QVariant(qlonglong(0)), false}, {QVariant(qlonglong(2)), false},
        {QVariant(qlonglong(-1)), false}, {QStringLiteral("1"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read::flag(rowWith(c.value), kColumn), c.expected) << c.value.toString().toStdString();
}

TEST(ReadRules, RequiredDateFailsOnMissingOrMalformedText)
{
    EXPECT_EQ(read::requiredDate(rowWith(QStringLiteral("2025-05-03T09:00:00.000")), kColumn),
              QDateTime(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(read::requiredDate(rowWith(QStringLiteral("2025-05-03")), kColumn),
              QDateTime(QDate(2025, 5, 3), QTime(0, 0), Qt::LocalTime));
    for (const QVariant& bad : {kMissing, kNull, QVariant(QStringLiteral("yesterday")), QVariant(qlonglong(20250503))})
        EXPECT_THROW(read::requiredDate(rowWith(bad), kColumn), RecordError);
}

TEST(ReadRules, TimestampReadsUnreadableTextAsNow)
{
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    ScopedFixedClock clock(now);
    EXPECT_EQ(read::timestamp(rowWith(kNull), kColumn), now);
    EXPECT_EQ(read::timestamp(rowWith(kMissing), kColumn), now);
    EXPECT_EQ(read::timestamp(rowWith(QStringLiteral("garbage")), kColumn), now);
    EXPECT_EQ(read::timestamp(rowWith(QStringLiteral("2024-02-29T12:00:00.000")), kColumn),
              QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::LocalTime));
}

TEST(ReadRules, OptionalDateReadsUnreadableTextAsAbsent)
{
    EXPECT_FALSE(read::optionalDate(rowWith(kNull), kColumn).has_value());
    EXPECT_FALSE(read::optionalDate(rowWith(QStringLiteral("soon")), kColumn).has_value());
    EXPECT_EQ(read::optionalDate(rowWith(QStringLiteral("2025-05-03T10:00:00.000")), kColumn),
              QDateTime(QDate(2025, 5, 3), QTime(10, 0), Qt::LocalTime));
}
