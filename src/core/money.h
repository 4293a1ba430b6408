#pragma once
#include <QString>
#include <QtGlobal>

namespace tallimor::Money {

// "USD1,234.56", "-USD15.00": the currency code stands where the symbol would.
QString format(qint64 cents);
// "1234.56", "-15.00": for prefilling amount fields.
QString plain(qint64 cents);
// Keeps digits, '.' and '-', reads the rest as a decimal number; anything unreadable is 0.
qint64 parse(const QString& text);

} // namespace tallimor::Money
