/*
 * Checks money arithmetic that holds a result at given bounds instead of overflowing. Products and
 * sums must come out as if integers had no size limit, and only the final value is held between
 * low and high. Basis point shares are rounded to whole cents and held to the range of qint64.
 */
#include "core/money_bounds.h"
#include "core/money_saturated.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tallimor;

namespace {

// The range is lopsided: kMin has no positive counterpart, as its negation is kMax + 1. Several
// cases turn on this.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kBound = Money::kMaxAmountCents;

struct ProductCase {
    const char* what;
    std::initializer_list<qint64> factors;
    qint64 low, high, expected;
};

struct SumCase {
    const char* what;
    std::initializer_list<qint64> added, taken;
    qint64 low, high, expected;
};

struct PartCase {
    qint64 base, bps, expected;
};

} // namespace

TEST(MoneySaturated, ProductIsExactThenHeld)
{
    // An overflow on the way must not settle the answer: a later 0 still gives 0, and four
    // negative factors give a positive result. No factors give 1, the empty product. {kBound / 4,
    // 4} lands on the bound only while kBound is a multiple of four.
    const ProductCase cases[] = {
        {"within the bounds", {250, 3, 4}, -kBound, kBound, 3000},
        {"exactly at the upper bound", {kBound / 4, 4}, -kBound, kBound, kBound},
        {"one past the upper bound", {kBound + 1, 1}, -kBound, kBound, kBound},
        {"exactly at the lower bound", {-kBound}, -kBound, kBound, -kBound},
        {"below the lower bound", {kBound, -2}, -kBound, kBound, -kBound},
        {"beyond 64 bits, positive", {kMax, kMax}, -kBound, kBound, kBound},
        {"beyond 128 bits, positive", {kMax, kMax, kMax}, kMin, kMax, kMax},
        {"beyond 128 bits, negative", {kMax, kMax, kMin}, kMin, kMax, kMin},
        {"two negatives beyond 128 bits", {kMin, kMin, kMin, kMin}, kMin, kMax, kMax},
        {"zero after an overflow", {kMax, kMax, kMax, 0}, -kBound, kBound, 0},
        {"the least qint64 times -1", {kMin, -1}, kMin, kMax, kMax},
        {"no factors", {}, kMin, kMax, 1},
        {"held at zero from below", {-5, 3}, 0, kBound, 0},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(Money::saturatedProduct(c.factors, c.low, c.high), c.expected) << c.what;
}

TEST(MoneySaturated, SumIsExactThenHeld)
{
    // Holding comes last: kMax + 1 - 1 is kMax, whereas holding after each step would give kMax -
    // 1. Taking kMin from 0 gives kMax + 1, held at kMax.
    const SumCase cases[] = {
        {"within the bounds", {100, 250}, {50}, 0, kBound, 300},
        {"a discount larger than the total", {100}, {250}, 0, kBound, 0},
        {"exactly at the upper bound", {kBound - 1, 1}, {}, -kBound, kBound, kBound},
        {"one past the upper bound", {kBound, 1}, {}, -kBound, kBound, kBound},
        {"past qint64 upwards", {kMax, kMax, kMax}, {}, kMin, kMax, kMax},
        {"past qint64 downwards", {kMin, kMin}, {}, kMin, kMax, kMin},
        {"taking the least qint64", {0}, {kMin}, kMin, kMax, kMax},
        {"taking it twice from the greatest", {kMax}, {kMin, kMin}, kMin, kMax, kMax},
        {"an overflow taken back", {kMax, 1}, {1}, kMin, kMax, kMax},
        {"nothing", {}, {}, -kBound, kBound, 0},
    };
    for (const SumCase& c : cases)
        EXPECT_EQ(Money::saturatedSum(c.added, c.taken, c.low, c.high), c.expected) << c.what;
    // The form without a taken list gives the same holding at the upper bound.
    EXPECT_EQ(Money::saturatedSum({kBound, kBound}, -kBound, kBound), kBound);
}

TEST(MoneySaturated, BasisPointsRoundHalvesAwayFromZero)
{
    // The share is base × bps / 10000: 1 × 5000 is half a cent and becomes 1, 1 × 4999 becomes 0.
    // For the large bases the product passes qint64 before the division, so kMax at 10000 must
    // still come back exact.
    const PartCase cases[] = {
        {10000, 825, 825},
        {1, 5000, 1},       // half a cent rounds up
        {1, 4999, 0},
        {-1, 5000, -1},     // and down below zero
        {-1, 4999, 0},
        {12345, 0, 0},
        {qint64(1) << 62, Money::kMaxTaxRateBps, qint64(1) << 62}, // the largest taxed base at 100 %
        {kMax, 10000, kMax},
        {kMax, 20000, kMax},       // beyond qint64: held
        {kMin, 20000, kMin},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(Money::basisPointsOf(c.base, c.bps), c.expected) << c.base << " × " << c.bps;
}
