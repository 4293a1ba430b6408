#include "core/money.h"

#include <gtest/gtest.h>

using namespace tallimor;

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

struct ParseCase {
    const char* text;
    qint64 cents;
};

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsTypedText)
{
    EXPECT_EQ(Money::parse(QString::fromUtf8(GetParam().text)), GetParam().cents) << GetParam().text;
}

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
    ParseCase{"  42.10  ", 4210}));

TEST(MoneyParse, EveryFormattedAmountRoundTrips)
{
    for (qint64 cents = -250000; cents <= 250000; cents += 77) {
        ASSERT_EQ(Money::parse(Money::format(cents)), cents);
        ASSERT_EQ(Money::parse(Money::plain(cents)), cents);
    }
}
