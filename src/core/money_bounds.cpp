/*
 * Range checks that hand a good value back unchanged, so a call can wrap a value where it is used.
 * The two arithmetic helpers catch 64-bit overflow first and then send the result through the same
 * amount check.
 */
#include "core/money_bounds.h"

namespace tallimor::Money {

qint64 checkedAmount(qint64 cents)
{
    if (cents > kMaxAmountCents || cents < -kMaxAmountCents)
        throw AmountOutOfRange("The amount is too large.");
    return cents;
}

qint64 checkedQuantity(qint64 count)
{
    if (count < 1 || count > kMaxQuantity)
        throw AmountOutOfRange("The quantity must be between 1 and 1,000,000.");
    return count;
}

qint64 checkedTaxRate(qint64 bps)
{
    if (bps < 0 || bps > kMaxTaxRateBps)
        throw AmountOutOfRange("The tax rate must be between 0 and 100 %.");
    return bps;
}

qint64 amountTimes(qint64 quantity, qint64 cents)
{
    qint64 product = 0;
    // After an overflow `product` holds the wrapped number, which could fall inside the allowed
    // range, so the builtin's answer must be tested before the bound.
    if (__builtin_mul_overflow(quantity, cents, &product))
        throw AmountOutOfRange("The amount is too large.");
    return checkedAmount(product);
}

qint64 amountPlus(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw AmountOutOfRange("The amount is too large.");
    return checkedAmount(sum);
}

} // namespace tallimor::Money
