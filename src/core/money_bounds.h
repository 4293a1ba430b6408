#pragma once
// What a shop can mean by an amount, a count and a tax rate. Anything beyond is refused
// with AmountOutOfRange before it is written, so invoice arithmetic never overflows:
// the largest line (kMaxQuantity^2 × kMaxAmountCents) still fits in 64 bits.
#include <QtGlobal>
#include <stdexcept>

namespace tallimor::Money {

// One billion dollars: every amount, line, subtotal, tax and total stays within ± this.
inline constexpr qint64 kMaxAmountCents = 100'000'000'000;
// Quantities of a line and rental units (days, weeks, ...): 1 … one million each.
inline constexpr qint64 kMaxQuantity = 1'000'000;
// 0 … 100 %.
inline constexpr qint64 kMaxTaxRateBps = 10'000;

class AmountOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each returns its argument, or throws AmountOutOfRange with a message for the user.
qint64 checkedAmount(qint64 cents);
qint64 checkedQuantity(qint64 count);
qint64 checkedTaxRate(qint64 bps);

// quantity × cents and a + b, refused when the result leaves ±kMaxAmountCents.
qint64 amountTimes(qint64 quantity, qint64 cents);
qint64 amountPlus(qint64 a, qint64 b);

} // namespace tallimor::Money
