// The row-reading rules, one table per rule, on values as SQLite hands them over: each
// value is bound into "SELECT ? AS c" on a real connection and read from its result row.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/models/row_reader.h"

#include <gtest/gtest.h>

using namespace tallimor;

namespace {
// A valid QVariant of type QString without a value, bound as SQL NULL. readCell tells it from
// kMissing by isValid().
const QVariant kNull = QVariant(QMetaType::fromType<QString>());
const QVariant kMissing; // the column is not in the row at all
constexpr std::array kNames{QLatin1String("c")};

// The answer of `rule` for a one-row result holding `value` in column "c".
template <typename Rule>
auto readCell(const QVariant& value, Rule rule)
{
    // A static in a template exists once per instantiation, so each rule gets its own in-memory
    // connection, opened on first use and kept for its later values.
    static const auto database = AppDatabase::openAt(QStringLiteral(":memory:"), AppDatabase::Mode::Inline);
    // Binding a value cannot leave a column out, so an invalid QVariant switches to a query whose
    // one column is "other", and the lookup of "c" finds nothing.
    const QString sql = value.isValid() ? QStringLiteral("SELECT ? AS c") : QStringLiteral("SELECT 1 AS other");
    // decltype works out the rule's return type without calling it. The optional lets the answer
    // exist before the row callback has produced one.
    std::optional<decltype(rule(std::declval<const ResultRow&>(), Column{}))> answer;
    database->forEachResult(sql, value.isValid() ? QVariantList{value} : QVariantList{}, [&](const ResultRow& row) {
        answer = rule(row, ColumnPositions(kNames, row)[0]);
    });
    // A SELECT without FROM gives exactly one row, so the optional is filled by now unless the
    // rule threw, in which case this line is not reached.
    return *answer;
}

// These wrappers fix the default arguments and give each rule a distinct type, from which readCell
// deduces Rule.
const auto text = [](const ResultRow& row, Column c) { return read::text(row, c); };
const auto textOrGood = [](const ResultRow& row, Column c) { return read::text(row, c, QStringLiteral("Good")); };
const auto requiredText = [](const ResultRow& row, Column c) { return read::requiredText(row, c); };
const auto optionalText = [](const ResultRow& row, Column c) { return read::optionalText(row, c); };
const auto integerOr5 = [](const ResultRow& row, Column c) { return read::integer(row, c, 5); };
const auto flag = [](const ResultRow& row, Column c) { return read::flag(row, c); };
const auto requiredDate = [](const ResultRow& row, Column c) { return read::requiredDate(row, c); };
const auto timestamp = [](const ResultRow& row, Column c) { return read::timestamp(row, c); };
const auto optionalDate = [](const ResultRow& row, Column c) { return read::optionalDate(row, c); };
} // namespace

TEST(ReadRules, TextFallsBackToEmptyOrTheGivenDefault)
{
    // Missing and NULL both come out as empty text, while spaces around a stored value are kept.
    const struct { QVariant value; QString expected; } cases[] = {
        {kMissing, QString()},
        {kNull, QString()},
        {QStringLiteral("Tent"), QStringLiteral("Tent")},
        {QString(), QString()},
        {QStringLiteral("  spaced  "), QStringLiteral("  spaced  ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCell(c.value, text), c.expected);
    EXPECT_EQ(readCell(kNull, textOrGood), QStringLiteral("Good"));
    EXPECT_EQ(readCell(QStringLiteral("Worn"), textOrGood), QStringLiteral("Worn"));
}

TEST(ReadRules, RequiredIdFailsOnlyWhenMissingOrNotText)
{
    EXPECT_EQ(readCell(QStringLiteral("abc"), requiredText), QStringLiteral("abc"));
    // Empty text that is not NULL still counts as present, so a required column accepts it.
    EXPECT_EQ(readCell(QString::fromLatin1(""), requiredText), QString());
    // The integer 7 is refused, not turned into "7": the rule looks at the stored type.
    for (const QVariant& bad : {kMissing, kNull, QVariant(qlonglong(7))})
        EXPECT_THROW(readCell(bad, requiredText), RecordError);
}

TEST(ReadRules, OptionalIdIsAbsentForNull)
{
    EXPECT_FALSE(readCell(kMissing, optionalText).has_value());
    EXPECT_FALSE(readCell(kNull, optionalText).has_value());
    EXPECT_EQ(readCell(QStringLiteral("inv-1"), optionalText), QStringLiteral("inv-1"));
}

TEST(ReadRules, IntegerFallsBackForNullAndWrongTypes)
{
    // The fallback 5 equals none of the stored numbers, so a stored 0 taken for an absent value
    // would show up as 5.
    const struct { QVariant value; qint64 expected; } cases[] = {
        {kMissing, 5},
        {kNull, 5},
        {QVariant(qlonglong(42)), 42},
        {QVariant(qlonglong(-3)), -3},
        {QVariant(qlonglong(0)), 0},
        {QStringLiteral("abc"), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCell(c.value, integerOr5), c.expected);
}

TEST(ReadRules, FlagIsTrueOnlyForTheIntegerOne)
{
    // Only integer 1 is true: 2 and -1 are not, and the text "1" is not converted.
    const struct { QVariant value; bool expected; } cases[] = {
        {kMissing, false}, {kNull, false}, {QVariant(qlonglong(1)), true},
        {QVariant(qlonglong(0)), false}, {QVariant(qlonglong(2)), false},
        {QVariant(qlonglong(-1)), false}, {QStringLiteral("1"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCell(c.value, flag), c.expected) << c.value.toString().toStdString();
}

TEST(ReadRules, RequiredDateFailsOnMissingOrMalformedText)
{
    EXPECT_EQ(readCell(QStringLiteral("2025-05-03T09:00:00.000"), requiredDate),
              QDateTime(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime));
    // A date without a time is accepted and means local midnight.
    EXPECT_EQ(readCell(QStringLiteral("2025-05-03"), requiredDate),
              QDateTime(QDate(2025, 5, 3), QTime(0, 0), Qt::LocalTime));
    // 20250503 looks like a date but is an integer, so it fails just as unreadable text does.
    for (const QVariant& bad : {kMissing, kNull, QVariant(QStringLiteral("yesterday")), QVariant(qlonglong(20250503))})
        EXPECT_THROW(readCell(bad, requiredDate), RecordError);
}

TEST(ReadRules, TimestampReadsUnreadableTextAsNow)
{
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    // With the clock held still, the fallback can be compared to an exact moment.
    ScopedFixedClock clock(now);
    EXPECT_EQ(readCell(kNull, timestamp), now);
    EXPECT_EQ(readCell(kMissing, timestamp), now);
    EXPECT_EQ(readCell(QStringLiteral("garbage"), timestamp), now);
    EXPECT_EQ(readCell(QStringLiteral("2024-02-29T12:00:00.000"), timestamp),
              QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::LocalTime));
}

TEST(ReadRules, OptionalDateReadsUnreadableTextAsAbsent)
{
    EXPECT_FALSE(readCell(kNull, optionalDate).has_value());
    // The same kind of bad text throws under requiredDate and becomes now under timestamp; here it
    // only means that there is no date.
    EXPECT_FALSE(readCell(QStringLiteral("soon"), optionalDate).has_value());
    EXPECT_EQ(readCell(QStringLiteral("2025-05-03T10:00:00.000"), optionalDate),
              QDateTime(QDate(2025, 5, 3), QTime(10, 0), Qt::LocalTime));
}
