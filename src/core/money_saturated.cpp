/*
 * Works in 128 bits and narrows to the caller's range once, at the end, so a sum may pass `high`
 * midway and still come back exact.
 */
#include "core/money_saturated.h"

#include <algorithm>
#include <limits>

namespace tallimor::Money {
namespace {

// 128 bits hold any two qint64 multiplied; past that a result only keeps its sign.
using Wide = __int128;
constexpr Wide kWideMax = Wide((static_cast<unsigned __int128>(1) << 127) - 1);

Wide times(Wide a, Wide b)
{
    Wide product = 0;
    // Held at the limit with its sign; a later zero factor still gives 0.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? -kWideMax : kWideMax;
    return product;
}

Wide plus(Wide a, Wide b)
{
    Wide sum = 0;
    // Only terms of one sign can overflow, so `a` alone tells the direction.
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? -kWideMax : kWideMax;
    return sum;
}

qint64 held(Wide value, qint64 low, qint64 high)
{
    // `low` must not exceed `high`: std::clamp is undefined then.
    return static_cast<qint64>(std::clamp<Wide>(value, low, high));
}

} // namespace

qint64 saturatedProduct(std::initializer_list<qint64> factors, qint64 low, qint64 high)
{
    Wide product = 1;
    for (const qint64 factor : factors)
        product = times(product, factor);
    return held(product, low, high);
}

qint64 saturatedSum(std::initializer_list<qint64> terms, qint64 low, qint64 high)
{
    return saturatedSum(terms, {}, low, high);
}

qint64 saturatedSum(std::initializer_list<qint64> added, std::initializer_list<qint64> taken, qint64 low, qint64 high)
{
    Wide sum = 0;
    for (const qint64 term : added)
        sum = plus(sum, term);
    // Widened before negating, as the lowest qint64 has no positive counterpart in 64 bits.
    for (const qint64 term : taken)
        sum = plus(sum, -Wide(term));
    return held(sum, low, high);
}

qint64 basisPointsOf(qint64 base, qint64 bps)
{
    const Wide product = times(base, bps);
    const Wide magnitude = product < 0 ? -product : product;
    // Rounded on the magnitude, as division truncates toward zero: 200 × 825 = 165,000, plus
    // 5,000, gives 17; -200 gives -17.
    const Wide rounded = (magnitude + 5000) / 10000;
    return held(product < 0 ? -rounded : rounded, std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint64>::max());
}

} // namespace tallimor::Money
