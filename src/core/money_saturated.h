#pragma once
// Arithmetic for estimates and shown figures, which must never wrap: the exact result,
// worked out without overflow, then held within [low, high]. An amount too large to mean
// anything shows as the largest one; what is written is refused earlier (money_bounds.h).
#include <QtGlobal>
#include <initializer_list>

namespace tallimor::Money {

qint64 saturatedProduct(std::initializer_list<qint64> factors, qint64 low, qint64 high);
qint64 saturatedSum(std::initializer_list<qint64> terms, qint64 low, qint64 high);
// The sum of `added` less the sum of `taken`.
qint64 saturatedSum(std::initializer_list<qint64> added, std::initializer_list<qint64> taken, qint64 low, qint64 high);
// base × bps / 10,000 rounded to the cent, halves away from zero, held within qint64.
qint64 basisPointsOf(qint64 base, qint64 bps);

} // namespace tallimor::Money
