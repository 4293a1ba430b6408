/*
 * Exercises customer storage, search, balance and deletion against a real temporary database, with
 * rows read back through the same repository that wrote them. The fixture opens the database and
 * builds the repository on it, and googletest makes a new fixture for each test, so no rows carry
 * over between tests. Inside a test the table-driven loops do share one database, so they seed a
 * new customer per case. Rows that belong to other tables come from the shared seed helpers and
 * not from the repository under test.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/customer_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the matches.
QStringList namesOf(const QList<Customer>& customers)
{
    QStringList names;
    for (const Customer& c : customers)
        names << c.name;
    return names;
}

class CustomerRepositoryTest : public ::testing::Test {
protected:
    // Leaves id and createdAt unset for create to fill in. Use the returned customer, since it
    // carries the id that byId, update and remove need.
    Customer add(const QString& name, const QString& businessName = {}, const QString& phone = {},
                 const QString& email = {})
    {
        Customer c;
        c.name = name;
        c.businessName = businessName;
        c.phone = phone;
        c.email = email;
        return repo.create(c);
    }

    // The order of these members matters: db refers into temp and repo is built on db, and members
    // are initialised in the order they are declared.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    CustomerRepository repo{db};
};

TEST_F(CustomerRepositoryTest, SearchMatchesNameBusinessPhoneOrEmail)
{
    // Added in the reverse of name order, so a result in insertion order would not pass.
    add(QStringLiteral("zoe Park"), QStringLiteral("Harbor Events LLC"), QStringLiteral("(555) 201-7788"));
    add(QStringLiteral("Ben Ortiz"), {}, QStringLiteral("555-310-4421"), QStringLiteral("ben.ortiz@example.com"));
    add(QStringLiteral("Amy Chen"), QStringLiteral("Chen Catering"), {}, QStringLiteral("amy@chencater.example"));

    const QStringList everyone{"Amy Chen", "Ben Ortiz", "zoe Park"};
    struct Case {
        std::optional<QString> search;
        QStringList expected;
    };
    const Case cases[] = {
        {std::nullopt, everyone},
        {QStringLiteral("   "), everyone},
        {QStringLiteral("201-77"), {"zoe Park"}},
        {QStringLiteral(" ORTIZ@EXAMPLE "), {"Ben Ortiz"}},
        {QStringLiteral("harbor"), {"zoe Park"}},
        {QStringLiteral("chen"), {"Amy Chen"}},
        {QStringLiteral("555"), {"Ben Ortiz", "zoe Park"}},
        {QStringLiteral("nobody"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(repo.all(c.search)), c.expected) << "search: " << c.search.value_or("<none>").toStdString();
}

TEST_F(CustomerRepositoryTest, CreateGivesAFreshIdAndStampsNow)
{
    const QDateTime now = localTime(2025, 5, 3, 9, 15);
    ScopedFixedClock clock(now);
    Customer draft;
    draft.name = QStringLiteral("Ann Lee");
    draft.notes = QStringLiteral("Prefers mornings");
    // A creation time set by the caller must not survive: 1999 is replaced by the fixed clock's
    // 2025-05-03 09:15.
    draft.createdAt = localTime(1999, 1, 1);

    const Customer first = repo.create(draft);
    EXPECT_FALSE(QUuid::fromString(first.id).isNull());
    // The same draft goes in twice. It still has no id the second time, so a second id is made
    // instead of the first one colliding.
    EXPECT_NE(repo.create(draft).id, first.id);
    EXPECT_EQ(first.createdAt, now);
    EXPECT_EQ(repo.byId(first.id), first);

    // An id given by the caller is kept, and using it again is an error, not an overwrite.
    draft.id = QStringLiteral("c-1");
    EXPECT_EQ(repo.create(draft).id, QStringLiteral("c-1"));
    EXPECT_THROW(repo.create(draft), DatabaseError);
}

TEST_F(CustomerRepositoryTest, UpdateWritesTheRecordAsItIs)
{
    Customer c = add(QStringLiteral("Ann Lee"));
    c.phone = QStringLiteral("555-0100");
    // Unlike create, update stores the caller's createdAt and does not stamp the clock's time.
    c.createdAt = localTime(2024, 12, 31, 23, 0);
    repo.update(c);
    EXPECT_EQ(repo.byId(c.id), c);

    Customer ghost;
    ghost.id = QStringLiteral("missing");
    ghost.name = QStringLiteral("Ghost");
    // Updating an unknown id is silent and inserts nothing, so a caller cannot tell from the call
    // that no row matched.
    EXPECT_NO_THROW(repo.update(ghost));
    EXPECT_EQ(repo.byId(QStringLiteral("missing")), std::nullopt);
}

TEST_F(CustomerRepositoryTest, BalanceSumsWhatIsOwedOverEveryInvoiceButRefundedOnes)
{
    struct Case {
        const char* name;
        QList<InvoiceSeed> invoices;
        qint64 expected;
    };
    // The sum is taken first and only then held at zero. With 10000 - 4000 = 6000 and 3000 - 5000
    // = -2000 the balance is 4000, where a floor on each invoice would give 6000. With 3000 -
    // 10000 = -7000 the sum is -1000, which becomes 0.
    const Case cases[] = {
        {"no invoices", {}, 0},
        {"part paid", {{10000, 4000}}, 6000},
        {"second invoice overpaid by 7000", {{10000, 4000}, {3000, 10000}}, 0},
        {"overpayment offsets before the floor", {{10000, 4000}, {3000, 5000}}, 4000},
        {"refunded never counts", {{10000, 0, InvoiceStatus::refunded}, {5000, 0}}, 5000},
        {"draft counts", {{2500, 0, InvoiceStatus::draft}}, 2500},
        {"paid in full", {{2500, 2500, InvoiceStatus::paid}}, 0},
    };
    // Someone else's debt of 90000 would show in all the cases if the sum were not limited to one
    // customer.
    const QString otherCustomer = seedCustomer(db, QStringLiteral("Other")).id;
    seedInvoice(db, otherCustomer, {90000, 0});
    for (const Case& c : cases) {
        const QString customerId = seedCustomer(db, QString::fromUtf8(c.name)).id;
        for (const InvoiceSeed& invoice : c.invoices)
            seedInvoice(db, customerId, invoice);
        EXPECT_EQ(repo.outstandingBalanceCents(customerId), c.expected) << c.name;
    }
}

TEST_F(CustomerRepositoryTest, DeleteIsRefusedWhileAnythingRefersToTheCustomer)
{
    struct Case {
        const char* name;
        std::function<void(const QString& customerId)> refer;
    };
    const Case cases[] = {
        {"rental", [&](const QString& id) { seedRental(db, id); }},
        {"sale", [&](const QString& id) { seedSale(db, id); }},
        {"invoice", [&](const QString& id) { seedInvoice(db, id); }},
        {"signed agreement",
         [&](const QString& id) {
             // The rental belongs to someone else, so only the agreement names this customer.
             const QString rentalId = seedRental(db, seedCustomer(db, QStringLiteral("Renter")).id).id;
             seedSignedAgreement(db, rentalId, id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new customer per case, so the refusal can come only from the row this case adds.
        const Customer customer = add(QStringLiteral("Referred"));
        c.refer(customer.id);
        EXPECT_THROW(repo.remove(customer.id), DatabaseError);
        // A refused delete must leave the customer exactly as it was.
        EXPECT_EQ(repo.byId(customer.id), customer);
    }

    // The counterpart to the refusals: with nothing referring to the customer the delete goes
    // through, and deleting an unknown id is no error.
    const Customer free = add(QStringLiteral("Unreferenced"));
    repo.remove(free.id);
    EXPECT_EQ(repo.byId(free.id), std::nullopt);
    EXPECT_NO_THROW(repo.remove(QStringLiteral("missing")));
}

} // namespace
