#pragma once
#include "data/models/customer.h"
#include "data/models/page_cursor.h"

#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;
class Executor;

// A customer as a list shows it: with what they still owe.
struct CustomerWithBalance {
    Customer customer;
    qint64 balanceCents = 0;

    bool operator==(const CustomerWithBalance&) const = default;
};

// Reads and writes customers and sums what a customer still owes.
class CustomerRepository {
public:
    explicit CustomerRepository(AppDatabase& database) : m_db(database) {}

    QList<Customer> all(const std::optional<QString>& search = std::nullopt) const;
    // Up to `limit` customers of the listing `all(search)` gives, after `after` (from the
    // start when absent), each with its balance: keyset pages in name order, ties by id.
    QList<CustomerWithBalance> page(const std::optional<QString>& search, const std::optional<PageCursor>& after,
                                    int limit) const;
    static PageCursor cursorOf(const CustomerWithBalance& entry) { return {entry.customer.name, entry.customer.id}; }

    std::optional<Customer> byId(const QString& id) const;
    // On `txn` when given.
    Customer create(const Customer& customer, Executor* txn = nullptr) const;
    // Creates every customer in one transaction: all of them or, on any failure, none.
    void createAll(const QList<Customer>& customers) const;
    void update(const Customer& customer) const;
    void remove(const QString& id) const;
    // Never below 0; refunded invoices do not count, drafts do.
    qint64 outstandingBalanceCents(const QString& customerId) const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor
