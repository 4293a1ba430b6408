#pragma once
#include "data/models/customer.h"

#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;

// Reads and writes customers and sums what a customer still owes.
class CustomerRepository {
public:
    explicit CustomerRepository(AppDatabase& database) : m_db(database) {}

    QList<Customer> all(const std::optional<QString>& search = std::nullopt) const;
    std::optional<Customer> byId(const QString& id) const;
    Customer create(const Customer& customer) const;
    void update(const Customer& customer) const;
    void remove(const QString& id) const;
    // Never below 0; refunded invoices do not count, drafts do.
    qint64 outstandingBalanceCents(const QString& customerId) const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor
