#include "data/repositories/customer_repository.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/repository_support.h"

#include <algorithm>

namespace tallimor {
namespace {
const QString kCustomers = QStringLiteral("customers");
const QString kById = QStringLiteral("id = ?");
} // namespace

QList<Customer> CustomerRepository::all(const std::optional<QString>& search) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QString where;
    QVariantList args;
    if (const auto pattern = repo::likePattern(search)) {
        where = QStringLiteral("name LIKE ? OR business_name LIKE ? OR phone LIKE ? OR email LIKE ?");
        args = {*pattern, *pattern, *pattern, *pattern};
    }
    return repo::records<Customer>(m_db, kCustomers, repo::matching(where, args, QStringLiteral("name COLLATE NOCASE ASC")));
}

std::optional<Customer> CustomerRepository::byId(const QString& id) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const auto row = repo::firstRow(m_db.query(kCustomers, repo::matching(kById, {id})));
    if (!row)
        return std::nullopt;
    return Customer::fromMap(*row);
}

Customer CustomerRepository::create(const Customer& customer) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Customer stored = customer;
    if (stored.id.isEmpty())
        stored.id = newId();
    stored.createdAt = Clock::now();
    m_db.insert(kCustomers, stored.toMap());
    return stored;
}

void CustomerRepository::update(const Customer& customer) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::updateById(m_db, kCustomers, customer.toMap(), customer.id);
}

void CustomerRepository::remove(const QString& id) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Refused by the database while a rental, sale, invoice or signed agreement names them.
    m_db.remove(kCustomers, kById, {id});
}

qint64 CustomerRepository::outstandingBalanceCents(const QString& customerId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    // Only the final sum is floored: an overpaid invoice offsets what other invoices owe.
    const Rows rows = m_db.rawQuery(QStringLiteral("SELECT COALESCE(SUM(total_cents - paid_cents), 0) AS b "
                                                   "FROM invoices WHERE customer_id = ? AND status <> 'refunded'"),
                                    {customerId});
    const qint64 balance = rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("b")).toLongLong();
    return std::max<qint64>(balance, 0);
}

} // namespace tallimor
