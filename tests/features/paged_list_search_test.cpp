/*
 * Checks which customer searches reach the repository when the text changes faster than the
 * database answers. Each search hands the model a new reader that records its text when it runs,
 * so `asked` lists the reads that ran, not those requested. The tests hold the database thread
 * while they type or close the model, release it, and then compare the recorded texts.
 */
#include "data/app_database.h"
#include "data/repositories/customer_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/customers/customer_tiles.h"
#include "providers/int_state_provider.h"
#include "support/database_thread_hold.h"
#include "support/future_wait.h"
#include "support/repository_fixtures.h"
#include "model_checker.h"

#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallimor::test {
namespace {

// The customer list as its screen builds it, over a real threaded file, with the searches
// the repository was actually asked for recorded.
class PagedSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = AppDatabase::openAt(folder.filePath(QStringLiteral("t.db")));
        repository = std::make_shared<CustomerRepository>(*database);
        // Waits for the four customers to be stored before the model exists, so the first read
        // finds them.
        answerFromDatabase(*database, [](AppDatabase& db) {
            for (const char* name : {"Ada Lovelace", "Alan Turing", "Grace Hopper", "Edsger Dijkstra"})
                seedCustomer(db, QString::fromLatin1(name));
        });
        model = std::make_unique<PagedListModel<CustomerWithBalance>>(*database, &tick, &CustomerRepository::cursorOf,
                                                                     &customerTile);
        checker = std::make_unique<ModelChecker>(model.get());
    }

    void search(const QString& text)
    {
        // The text is captured by value because the reader runs later, on the database thread,
        // after search() has returned.
        model->setReader([this, text](const std::optional<PageCursor>& after, int limit) {
            {
                // The lock covers the append and not the query, so askedFor() need not wait for
                // the database.
                QMutexLocker lock(&askedMutex);
                asked << text;
            }
            return repository->page(text, after, limit);
        });
    }

    QStringList askedFor()
    {
        QMutexLocker lock(&askedMutex);
        return asked;
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->recordAt(row).customer.name;
        return names;
    }

    bool settled()
    {
        return spinUntil([&] { return model->status() == PagedListModelBase::Status::Ready && !model->isFetching(); });
    }

    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database;
    std::shared_ptr<CustomerRepository> repository;
    IntStateProvider tick;
    std::unique_ptr<PagedListModel<CustomerWithBalance>> model;
    std::unique_ptr<ModelChecker> checker;
    // Guards `asked`, which the database thread appends to while the test thread reads it.
    QMutex askedMutex;
    QStringList asked;
};

TEST_F(PagedSearch, TypingASearchReadsOnlyTheLastTextOnceTheDatabaseIsFree)
{
    search(QString());
    ASSERT_TRUE(settled());
    ASSERT_EQ(rowNames().size(), 4);

    // Keeps the reads of all five texts, and of the tick after them, waiting until the last has
    // been asked for.
    DatabaseThreadHold busy(*database);
    for (const char* typed : {"G", "Gr", "Gra", "Grac", "Grace"})
        search(QString::fromLatin1(typed));
    // A refresh while the last search is still on its way reads it again, newer.
    tick.set(tick.value() + 1);
    busy.release();
    ASSERT_TRUE(waitForFuture(busy.task()));
    ASSERT_TRUE(settled());

    // The first entry is the unfiltered read above. The four shorter texts were dropped before
    // they ran, and the typed "Grace" and its refresh came to one read, not two.
    EXPECT_EQ(askedFor(), (QStringList{QString(), QStringLiteral("Grace")}));
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Grace Hopper")});
}

TEST_F(PagedSearch, AModelGoneBeforeItsReadLeavesTheReadUnrun)
{
    DatabaseThreadHold busy(*database);
    search(QStringLiteral("Ada"));
    model.reset(); // the screen closed while its first page waited
    busy.release();
    ASSERT_TRUE(waitForFuture(busy.task()));
    // The database thread runs in order: once this answers, the dropped read had its turn.
    answerFromDatabase(*database, [](AppDatabase&) {});
    // An empty list means the reader was never entered, not merely that its answer was ignored.
    EXPECT_TRUE(askedFor().isEmpty());
}

} // namespace
} // namespace tallimor::test
