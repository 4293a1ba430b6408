/*
 * Runs large customer imports through runBulkWrite on a database file and counts rows through the
 * ordinary run path to see what other readers find. The fixture stores one customer first, so the
 * counts start at 1 rather than 0. One test holds an import open between two semaphores, reads
 * meanwhile and then lets it commit; the other makes an import fail on a duplicate id and then
 * writes again through both paths. Work is posted as futures, so a test waits for one before it
 * relies on its outcome.
 */
#include "data/app_database.h"
#include "data/repositories/customer_repository.h"
#include "data/transaction.h"
#include "support/future_wait.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

constexpr int kImported = 5000;

class BulkWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = AppDatabase::openAt(dir.filePath(QStringLiteral("tallimor.db")));
        db->run([](AppDatabase& on) {
              Customer first;
              first.name = QStringLiteral("Ana Lima");
              CustomerRepository(on).create(first);
          }).waitForFinished();
    }

    QFuture<int> countCustomers()
    {
        return db->run([](AppDatabase& on) {
            return on.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM customers")).first().value(QStringLiteral("n")).toInt();
        });
    }

    static QList<Customer> customers(int count)
    {
        QList<Customer> made;
        for (int i = 0; i < count; ++i) {
            Customer customer;
            // Ids follow from the index, so lists of different length share them: customers(3)
            // gives imported-0 to imported-2, the same as the start of a longer list.
            customer.id = QStringLiteral("imported-%1").arg(i);
            customer.name = QStringLiteral("Customer %1").arg(i);
            made.append(customer);
        }
        return made;
    }

    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
};

} // namespace

TEST_F(BulkWrite, AReadPostedWhileAnImportWritesAnswersBeforeItEndsAndSeesNoneOfIt)
{
    QSemaphore written;
    QSemaphore mayCommit;
    QFuture<void> import = db->runBulkWrite([&written, &mayCommit](AppDatabase& writer) {
        Transaction txn(writer);
        const CustomerRepository repository(writer);
        for (const Customer& customer : customers(kImported))
            repository.create(customer, &txn);
        // Signalled after the last insert and before the commit, so the read posted next meets
        // 5000 rows that are written but not yet committed.
        written.release();
        // Held open until the read has answered (or the test has given up on it).
        if (!mayCommit.tryAcquire(1, 30000))
            throw std::runtime_error("never told to commit");
        txn.commit();
    });
    ASSERT_TRUE(written.tryAcquire(1, 30000));

    QFuture<int> during = countCustomers();
    const bool answered = spinUntil([&] { return during.isFinished(); });
    // Sampled before the release below; afterwards the import could finish at any moment and the
    // value would say nothing about the read.
    const bool importStillOpen = !import.isFinished();
    mayCommit.release();
    // Nothing of the import outlives the test, whatever the read did.
    ASSERT_TRUE(waitForFuture(import));
    import.waitForFinished();
    EXPECT_TRUE(answered) << "the read waited for the import";
    EXPECT_TRUE(importStillOpen);
    ASSERT_TRUE(waitForFuture(during));
    EXPECT_EQ(during.result(), 1); // the import's rows are all or none

    QFuture<int> after = countCustomers();
    ASSERT_TRUE(waitForFuture(after));
    EXPECT_EQ(after.result(), 1 + kImported);
}

TEST_F(BulkWrite, AnImportThatFailsPartWayLeavesNothingAndTheConnectionGoesOn)
{
    QList<Customer> refused = customers(kImported);
    // Index 4990 takes the id imported-3, so the clash sits near the end of the list.
    refused[kImported - 10].id = refused[3].id; // the database refuses the second one
    QFuture<void> failed = db->runBulkWrite([refused](AppDatabase& writer) { CustomerRepository(writer).createAll(refused); });
    ASSERT_TRUE(waitForFuture(failed));
    EXPECT_THROW(failed.waitForFinished(), std::exception);
    QFuture<int> afterFailure = countCustomers();
    ASSERT_TRUE(waitForFuture(afterFailure));
    EXPECT_EQ(afterFailure.result(), 1);

    // The writer's connection is still good for the next import, and the main one writes after it.
    QFuture<void> next = db->runBulkWrite([](AppDatabase& writer) { CustomerRepository(writer).createAll(customers(3)); });
    ASSERT_TRUE(waitForFuture(next));
    next.waitForFinished();
    QFuture<void> own = db->run([](AppDatabase& on) {
        Customer late;
        late.name = QStringLiteral("Late");
        CustomerRepository(on).create(late);
    });
    ASSERT_TRUE(waitForFuture(own));
    own.waitForFinished();
    QFuture<int> total = countCustomers();
    ASSERT_TRUE(waitForFuture(total));
    // Ana Lima, three imported and Late make 5. The three reuse ids from the failed list, so
    // leftovers of it would have clashed.
    EXPECT_EQ(total.result(), 5);
}
