/*
 * Pins down how amounts in cents become text and how text becomes cents again, mostly through
 * tables of inputs and expected results. Money::format and Money::plain write, and what they write
 * is fed back to Money::parse, so a change on either side breaks the round trip. The tables expect
 * parse to answer 0 for text it cannot read. typedAmount is stricter: it gives nullopt for refused
 * text, and typedAmountProblem names the reason.
 */
#include "core/money.h"
#include "core/money_bounds.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace tallimor;

// One amount with both of its spellings. cents is the input of the two writers and also the result
// expected when either text is parsed back, so a row is checked four ways.
struct FormatCase {
    qint64 cents;
    const char* formatted;
    const char* plain;
};

class MoneyFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MoneyFormat, FormatsAndParsesBack)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(Money::format(c.cents), QString::fromUtf8(c.formatted));
    EXPECT_EQ(Money::plain(c.cents), QString::fromUtf8(c.plain));
    // The minus stands before the currency letters, so -1500 is written as -USD15.00 and still has
    // to read as -1500.
    EXPECT_EQ(Money::parse(Money::format(c.cents)), c.cents);
    EXPECT_EQ(Money::parse(Money::plain(c.cents)), c.cents);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyFormat, ::testing::Values(
    FormatCase{123456, "USD1,234.56", "1234.56"},
    FormatCase{5, "USD0.05", "0.05"},
    FormatCase{0, "USD0.00", "0.00"},
    FormatCase{-1500, "-USD15.00", "-15.00"},
    FormatCase{100000000, "USD1,000,000.00", "1000000.00"},
    FormatCase{-1, "-USD0.01", "-0.01"},
    FormatCase{-123456789, "-USD1,234,567.89", "-1234567.89"},
    FormatCase{99, "USD0.99", "0.99"}));

// An expected 0 covers two outcomes that parse does not tell apart: text worth nothing after
// rounding, such as 0.0049999999999, and text that cannot be read, such as 1.2.3.
struct ParseCase {
    const char* text;
    qint64 cents;
};

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsTypedText)
{
    EXPECT_EQ(Money::parse(QString::fromUtf8(GetParam().text)), GetParam().cents) << GetParam().text;
}

// Letters, commas and spaces are dropped, so 1e5 and 1,5 both read as 15 and give 1500. A second
// point or a misplaced minus makes the whole text 0. Rounding comes before the range check:
// 92233720368547758.074 rounds down to the largest qint64, while .075 would round one cent past it
// and gives 0.
INSTANTIATE_TEST_SUITE_P(Table, MoneyParse, ::testing::Values(
    ParseCase{"USD1,234.56", 123456},
    ParseCase{"$ 1 234.56", 123456},
    ParseCase{"12", 1200},
    ParseCase{"12.5", 1250},
    ParseCase{"-3.10", -310},
    ParseCase{".5", 50},
    ParseCase{"1,5", 1500},
    ParseCase{"1.2.3", 0},
    ParseCase{"12-5", 0},
    ParseCase{"-", 0},
    ParseCase{"abc", 0},
    ParseCase{"", 0},
    ParseCase{"0.005", 1},      // halves away from zero
    ParseCase{"-0.005", -1},
    ParseCase{"1.", 100},
    ParseCase{"  42.10  ", 4210},
    // Read as the exact decimal, not through a double.
    ParseCase{"2.675", 268},
    ParseCase{"-2.675", -268},
    ParseCase{"1.005", 101},
    ParseCase{"0.0049999999999", 0},
    ParseCase{"0.00500000", 1},
    ParseCase{"-.5", -50},
    ParseCase{".", 0},
    ParseCase{"-.", 0},
    ParseCase{"--5", 0},
    ParseCase{"5-", 0},
    ParseCase{"1.2.", 0},
    ParseCase{"0000000000000000000000000012.34", 1234},
    ParseCase{"1e5", 1500},
    // The qint64 range of cents, then unreadable.
    ParseCase{"92233720368547758.07", std::numeric_limits<qint64>::max()},
    ParseCase{"-92233720368547758.08", std::numeric_limits<qint64>::min()},
    ParseCase{"92233720368547758.08", 0},
    ParseCase{"92233720368547758.075", 0},
    ParseCase{"-92233720368547758.085", 0},
    ParseCase{"92233720368547758.074", std::numeric_limits<qint64>::max()},
    ParseCase{"922337203685477580.7", 0},
    ParseCase{"46116860184273879.04", 4611686018427387904},
    ParseCase{"99999999999999999999999999999", 0}));

TEST(MoneyParse, PlainAndFormattedTextGiveBackEveryCentNearTheLimits)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // 9'007'199'254'740'993 is 2^53 + 1, the first whole number a double cannot hold, so a reading
    // through a double would come back one cent off. min matters because its magnitude does not
    // fit a positive qint64, so negating it would overflow.
    const qint64 samples[] = {max, max - 1, max - 99, max - 100, min, min + 1, min + 100,
                              3'900'000'000'000'001, 9'007'199'254'740'993, -9'007'199'254'740'993,
                              100'000'000'000, -100'000'000'000, 4'611'686'018'427'387'904};
    for (const qint64 cents : samples) {
        EXPECT_EQ(Money::parse(Money::plain(cents)), cents) << Money::plain(cents).toStdString();
        EXPECT_EQ(Money::parse(Money::format(cents)), cents) << Money::format(cents).toStdString();
    }
    EXPECT_EQ(Money::plain(max), QStringLiteral("92233720368547758.07"));
    EXPECT_EQ(Money::format(min), QStringLiteral("-USD92,233,720,368,547,758.08"));
    // Every step of a coarse walk over the whole range.
    constexpr qint64 step = 999'999'999'999'937;
    // Stopping below max - step keeps the addition from overflowing, which is undefined for signed
    // integers. The range of about 1.8e19 cents gives some 18,000 rounds.
    for (qint64 cents = min; cents < max - step; cents += step)
        ASSERT_EQ(Money::parse(Money::plain(cents)), cents) << cents;
}

// One pass over the text: a long run of digits that turns out invalid at its last
// character costs no more than reading it once.
TEST(MoneyParse, LongTextTakesLinearTime)
{
    const QString digits(1'000'000, QLatin1Char('7'));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Money::parse(digits.left(100'000) + QLatin1Char('-')), 0);
    EXPECT_EQ(Money::parse(digits + QLatin1Char('-')), 0);
    // Leading zeros must not count towards the range limit, however many there are.
    EXPECT_EQ(Money::parse(QString(1'000'000, QLatin1Char('0')) + QStringLiteral("12.5")), 1250);
    // The third decimal rounds 1.99 up, and the carry runs into the whole part: 1.999 becomes
    // 2.00, or 200 cents.
    EXPECT_EQ(Money::parse(QStringLiteral("1.") + QString(1'000'000, QLatin1Char('9'))), 200);
    // Generous for a loaded machine: the quadratic reading took minutes here.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(MoneyParse, EveryFormattedAmountRoundTrips)
{
    // 77 shares no factor with 100, so the walk meets each cents ending from 00 to 99 on both
    // sides of zero.
    for (qint64 cents = -250000; cents <= 250000; cents += 77) {
        ASSERT_EQ(Money::parse(Money::format(cents)), cents);
        ASSERT_EQ(Money::parse(Money::plain(cents)), cents);
    }
}

// What an amount field takes: whatever parse would have to guess at (drop letters, round,
// give 0 for too much) is refused instead.
TEST(MoneyTypedAmount, ReadsWhatAFieldTakesAndRefusesTheRest)
{
    // Blank text is an accepted 0, not a refusal. The limit is inclusive for both signs: one cent
    // beyond 1000000000.00 is refused. Commas pass only as thousands separators, so 1,250.00 is
    // read while 12,50 and 1,2345 are refused.
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"12.50", 1250},
        {"12.5", 1250},
        {"12.", 1200},
        {" $ 1,234.56 ", 123456},
        {"USD12", 1200},
        {"-3.10", -310},
        {"", 0},
        {"   ", 0},
        {"-0", 0},
        {"0000000000000000000000001", 100},
        {"1000000000.00", Money::kMaxAmountCents},
        {"-1000000000", -Money::kMaxAmountCents},
        {"1000000000.01", std::nullopt},
        {"-1000000000.01", std::nullopt},
        {"9999999999999999999999999", std::nullopt}, // beyond qint64: parse gives 0
        {"92233720368547758.07", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1e9", std::nullopt},
        {"12.345", std::nullopt},
        {"0.001", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1,250.00", 125000},
        {"-1,000,000", -100000000},
        {"12,50", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2345", std::nullopt},
        {",250", std::nullopt},
        {"1,250,", std::nullopt},
        {"1250,00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::typedAmount(QString::fromLatin1(c.text)), c.cents) << c.text;
}

// The reason given for each refusal is the one the text deserves.
TEST(MoneyTypedAmount, NamesWhyTextIsNoAmount)
{
    using P = Money::AmountProblem;
    // The first out-of-range row exceeds qint64 itself and the second only the amount limit, by
    // one cent, yet both must give the same reason.
    const struct {
        const char* text;
        P problem;
    } cases[] = {
        {"1,250.00", P::None},     {"1e5", P::NotAnAmount},       {"12.345", P::TooManyDecimals},
        {"12,50", P::BadGrouping}, {"99999999999999999999999", P::OutOfRange},
        {"1000000000.01", P::OutOfRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::typedAmountProblem(QString::fromLatin1(c.text)), c.problem) << c.text;
}
