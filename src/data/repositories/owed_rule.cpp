#include "data/repositories/owed_rule.h"

namespace tallimor::owed {
namespace {
const QString kAsked = QStringLiteral("total_cents - paid_cents");
const QString kCounted = QStringLiteral("status <> 'refunded'");
} // namespace

QString customerOwesSql(const QString& customerIdExpr)
{
    return QStringLiteral("MAX(0, COALESCE((SELECT SUM(%1) FROM invoices WHERE invoices.customer_id = %2 AND %3), 0))")
        .arg(kAsked, customerIdExpr, kCounted);
}

QString unpaidTotalSql()
{
    return QStringLiteral("SELECT COALESCE(SUM(owes), 0) AS b FROM "
                          "(SELECT MAX(0, SUM(%1)) AS owes FROM invoices WHERE %2 GROUP BY customer_id)")
        .arg(kAsked, kCounted);
}

} // namespace tallimor::owed
