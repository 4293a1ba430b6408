/*
 * Reads and writes customer rows, and adds what each customer owes where a caller needs it. Both
 * listings build their text conditions first, then let listingSource choose the table source, and
 * only then turn the conditions into query options. Balances come from one shared SQL fragment, so
 * the paged list and the single lookup follow the same rule. Every public method expects to run on
 * the database thread, which debug builds assert.
 */
#include "data/repositories/customer_repository.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/repositories/owed_rule.h"
#include "data/repositories/repository_support.h"
#include "data/search_index.h"


namespace tallimor {
namespace {
const QString kCustomers = QStringLiteral("customers");
const QString kById = QStringLiteral("id = ?");

repo::Conditions listingConditions(const std::optional<QString>& search)
{
    repo::Conditions conditions;
    // No pattern means no condition, so every customer is listed. Otherwise the one pattern is
    // bound four times, once for each column's placeholder.
    if (const auto pattern = repo::likePattern(search))
        conditions.add(QStringLiteral("name LIKE ? OR business_name LIKE ? OR phone LIKE ? OR email LIKE ?"),
                       {*pattern, *pattern, *pattern, *pattern});
    return conditions;
}

// As for items: few matches come from the full-text index, sorted; else the name index walk.
QString listingSource(AppDatabase& db, const std::optional<QString>& search, repo::Conditions& conditions)
{
    const auto narrowed = search_index::narrowing(db, search_index::customers(), search, repo::kFewSearchMatches);
    if (!narrowed)
        return kCustomers;
    conditions.add(narrowed->condition, {narrowed->text});
    // NOT INDEXED keeps SQLite from walking the name index, so it starts from the narrowed matches
    // and sorts them. The LIKE conditions still apply on top.
    return kCustomers + QStringLiteral(" NOT INDEXED");
}

} // namespace

QList<Customer> CustomerRepository::all(const std::optional<QString>& search) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::Conditions conditions = listingConditions(search);
    // Kept as its own statement because it may add to conditions: inside the call below, C++ would
    // not fix whether options() ran before or after it.
    const QString source = listingSource(m_db, search, conditions);
    return repo::records<Customer>(m_db, source, conditions.options(QStringLiteral("name COLLATE NOCASE ASC, id ASC")));
}

QList<CustomerWithBalance> CustomerRepository::page(const std::optional<QString>& search,
                                                    const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::Conditions conditions = listingConditions(search);
    const QString source = listingSource(m_db, search, conditions);
    QueryOptions options = repo::keysetPageOptions(conditions, {QStringLiteral("name COLLATE NOCASE")}, after, limit);
    // The column is qualified so that the balance is worked out for the customer of the row being
    // read.
    options.columns = QStringList{QStringLiteral("*"), owed::customerOwesSql(QStringLiteral("customers.id")) + QStringLiteral(" AS balance")};
    QList<CustomerWithBalance> result;
    result.reserve(limit);
    RecordReader<Customer> customers;
    int balance = -1;
    m_db.forEach(source, options, [&](const ResultRow& row) {
        // The column's position is looked up on the first row and reused for the rest; -1 means
        // not looked up yet.
        if (balance < 0)
            balance = row.indexOf(QLatin1String("balance"));
        result.append({customers(row), row.integer(balance)});
    });
    return result;
}

std::optional<Customer> CustomerRepository::byId(const QString& id) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    return repo::byId<Customer>(m_db, kCustomers, id);
}

Customer CustomerRepository::create(const Customer& customer, Executor* txn) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Customer stored = customer;
    // An id the caller brings is kept, but createdAt is overwritten either way.
    if (stored.id.isEmpty())
        stored.id = newId();
    stored.createdAt = Clock::now();
    repo::executorFor(m_db, txn).insert(kCustomers, stored.toMap());
    return stored;
}

void CustomerRepository::createAll(const QList<Customer>& customers) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    repo::inTransaction(m_db, nullptr, [&](Executor& txn) {
        // Passing txn puts all the rows in one transaction. The stored copies are dropped, so
        // callers do not learn generated ids from here.
        for (const Customer& customer : customers)
            create(customer, &txn);
    });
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
    // The same fragment as in page(), with a bound id in place of the column.
    const Rows rows = m_db.rawQuery(QStringLiteral("SELECT ") + owed::customerOwesSql(QStringLiteral("?")) + QStringLiteral(" AS b"),
                                    {customerId});
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("b")).toLongLong();
}

} // namespace tallimor
