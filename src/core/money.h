#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tallimor::Money {

// "USD1,234.56", "-USD15.00": the currency code stands where the symbol would.
QString format(qint64 cents);
// "1234.56", "-15.00": for prefilling amount fields.
QString plain(qint64 cents);
// Keeps digits, '.' and '-', reads the rest as a decimal number, rounded to the cent with
// halves away from zero; anything unreadable, or beyond what qint64 cents hold, is 0.
// Exact for every qint64: parse(plain(x)) == x. One pass, so any length of text is cheap.
qint64 parse(const QString& text);
// An amount as people type one: digits with an optional point, maybe a "$" or "USD" in
// front and group commas; empty text passes. parse would quietly drop any letters.
bool isPlainAmount(const QString& text);
// Why typed text is not an amount an amount field takes, or None when it is one.
enum class AmountProblem { None, NotAnAmount, TooManyDecimals, BadGrouping, OutOfRange };
AmountProblem typedAmountProblem(const QString& text);
// What an amount field takes: a plain amount with at most two decimals, group commas only
// every three digits of the whole part ("1,250.00"), and within ±kMaxAmountCents; empty
// text is 0. None for anything else, which parse would read as 0, round or run together.
std::optional<qint64> typedAmount(const QString& text);

} // namespace tallimor::Money
