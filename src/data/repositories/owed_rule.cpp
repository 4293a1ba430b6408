#include "data/repositories/owed_rule.h"

namespace tallimor::owed {
namespace {
const QString kAsked = QStringLiteral("total_cents - paid_cents");
const QString kCounted = QStringLiteral("status <> 'refunded'");
const QString kOpen = QStringLiteral("total_cents > paid_cents");
const QString kInCredit = QStringLiteral("paid_cents > total_cents");
} // namespace

QString customerOwesSql(const QString& customerIdExpr)
{
    return QStringLiteral("MAX(0, COALESCE((SELECT SUM(%1) FROM invoices WHERE invoices.customer_id = %2 AND %3), 0))")
        .arg(kAsked, customerIdExpr, kCounted);
}

QString unpaidTotalSql(bool indexed)
{
    // The sum over customers of what each owes, said as what the open invoices ask less the
    // credit of customers with an overpaid invoice, as far as it covers their own open
    // invoices: the same figure, read from the two small partial indexes instead of every
    // invoice (the overpaid ones are few).
    const QString open = indexed ? QStringLiteral(" INDEXED BY idx_invoices_open") : QString();
    const QString credit = indexed ? QStringLiteral(" INDEXED BY idx_invoices_credit") : QString();
    return QStringLiteral(
        "SELECT (SELECT COALESCE(SUM(%1), 0) FROM invoices%5 WHERE %2 AND %3) - "
        "(SELECT COALESCE(SUM(MIN(credit, asked)), 0) FROM ("
        "SELECT SUM(paid_cents - total_cents) AS credit, "
        "(SELECT COALESCE(SUM(o.total_cents - o.paid_cents), 0) FROM invoices o%5 "
        "WHERE o.customer_id = c.customer_id AND o.status <> 'refunded' AND o.total_cents > o.paid_cents) AS asked "
        "FROM invoices c%6 WHERE %2 AND %4 GROUP BY customer_id)) AS b")
        .arg(kAsked, kCounted, kOpen, kInCredit, open, credit);
}

} // namespace tallimor::owed
