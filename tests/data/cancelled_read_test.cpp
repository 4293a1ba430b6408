#include "data/app_database.h"
#include "support/database_thread_hold.h"
#include "support/future_wait.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace tallimor::test {
namespace {

// A threaded database whose one thread the test can hold busy, so what is posted after the
// holding task is surely still queued.
class CancelledTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = AppDatabase::openAt(folder.filePath(QStringLiteral("t.db")), AppDatabase::Mode::Threaded);
        answerFromDatabase(*database, [](AppDatabase& db) { db.execute(QStringLiteral("CREATE TABLE marks (name TEXT)")); });
    }

    static void mark(AppDatabase& db, const QString& name)
    {
        db.execute(QStringLiteral("INSERT INTO marks (name) VALUES (?)"), {name});
    }

    QStringList marks()
    {
        return answerFromDatabase(*database, [](AppDatabase& db) {
            QStringList names;
            for (const Row& row : db.rawQuery(QStringLiteral("SELECT name FROM marks ORDER BY rowid")))
                names << row.value(QStringLiteral("name")).toString();
            return names;
        });
    }

    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database;
};

TEST_F(CancelledTask, CancelledWhileQueuedNeverRunsAndTheNextOneDoes)
{
    DatabaseThreadHold busy(*database);
    std::atomic<int> cancelledRuns = 0;
    QFuture<int> cancelled = database->run([&cancelledRuns](AppDatabase& db) {
        ++cancelledRuns;
        mark(db, QStringLiteral("cancelled"));
        return 1;
    });
    QFuture<int> wanted = database->run([](AppDatabase& db) {
        mark(db, QStringLiteral("wanted"));
        return 2;
    });
    cancelled.cancel();
    busy.release();

    ASSERT_TRUE(waitForFuture(wanted));
    EXPECT_EQ(wanted.result(), 2);
    // Tasks run in order, so the cancelled one has had its turn by now.
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_TRUE(cancelled.isCanceled());
    EXPECT_EQ(cancelled.resultCount(), 0);
    EXPECT_EQ(cancelledRuns.load(), 0);
    EXPECT_EQ(marks(), QStringList{QStringLiteral("wanted")});
    EXPECT_TRUE(busy.task().isFinished());
}

TEST_F(CancelledTask, CancelledOnceStartedRunsToItsEnd)
{
    // A write half done is never left so: cancelling only skips what has not begun.
    DatabaseThreadHold started(*database, [](AppDatabase& db) { mark(db, QStringLiteral("started")); });
    started.task().cancel();
    started.release();
    EXPECT_EQ(marks(), QStringList{QStringLiteral("started")});
    EXPECT_TRUE(started.task().isFinished());
}

} // namespace
} // namespace tallimor::test
