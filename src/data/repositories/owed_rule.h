#pragma once
// What customers owe, said once: an invoice asks its total less what was paid on it,
// a refunded invoice asks nothing, and a customer owes the sum over their invoices, never
// below 0 (an overpaid invoice offsets the others of the same customer). The unpaid total
// is what every customer owes, so it always adds up to the customers' balances.
#include <QString>

namespace tallimor::owed {

// What the customer named by the SQL expression `customerIdExpr` owes, as one SQL value.
QString customerOwesSql(const QString& customerIdExpr);
// A statement with one column `b`: what all customers owe together. `indexed` names the
// partial indexes it reads (they must exist: see repo::hasIndex).
QString unpaidTotalSql(bool indexed);

} // namespace tallimor::owed
