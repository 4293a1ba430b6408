/*
 * Fixtures and helpers for testing providers against a real database file or against loads
 * finished by hand. DatabaseProvidersTest opens a file in a temporary directory in the mode given
 * by the test parameter, wraps it in a container and offers CustomerReads as the repository.
 * ControlledLoader replaces the database where a test must decide when each load ends. Tests start
 * loads by watching or reading, then wait with settled() or finished() before they look at
 * results.
 */
#pragma once
#include "support/future_wait.h"
#include "data/app_database.h"
#include "registry/provider_container.h"
#include "registry/providers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace tallimor {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// AppDatabase and not move into tallimor::test.
inline void PrintTo(AppDatabase::Mode mode, std::ostream* out)
{
    *out << (mode == AppDatabase::Mode::Inline ? "Inline" : "Threaded");
}

} // namespace tallimor

namespace tallimor::test {


// True says only that no load is running. The load may have ended with data or an error, so
// callers check the state afterwards.
inline bool settled(const AsyncProviderBase& provider)
{
    return spinUntil([&] { return !provider.isLoadRunning(); });
}

template <typename T>
bool finished(const QFuture<T>& future)
{
    return spinUntil([&] { return future.isFinished(); });
}

// A stand-in repository: plain reads of the customers table.
class CustomerReads {
public:
    // Keeps a reference and owns nothing, so the database must outlive this object.
    explicit CustomerReads(AppDatabase& database) : m_database(database) {}

    int count() const
    {
        // COUNT(*) gives one row even for an empty table, so first() has a row to read.
        return m_database.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM customers")).first().value(QStringLiteral("n")).toInt();
    }

    // nullopt means no row has this id; a customer whose name is empty still gives a string.
    std::optional<QString> nameOf(const QString& id) const
    {
        const Rows rows = m_database.query(QStringLiteral("customers"),
                                           {.columns = {QStringLiteral("name")}, .where = QStringLiteral("id = ?"), .whereArgs = {id}});
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().value(QStringLiteral("name")).toString();
    }

    QStringList namesMatching(const QString& search) const
    {
        QStringList names;
        // The search may occur anywhere in the name: "Ad" becomes "%Ad%" and matches both "Ada"
        // and "Adam".
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        const Rows rows = m_database.query(QStringLiteral("customers"),
                                           {.columns = {QStringLiteral("name")},
                                            .where = QStringLiteral("name LIKE ?"),
                                            .whereArgs = {pattern},
                                            .orderBy = QStringLiteral("name")});
        for (const Row& row : rows)
            names << row.value(QStringLiteral("name")).toString();
        return names;
    }

private:
    AppDatabase& m_database;
};

// GoogleTest appends this to the test name, which may hold only letters, digits and underscores.
inline std::string modeName(const ::testing::TestParamInfo<AppDatabase::Mode>& info)
{
    return info.param == AppDatabase::Mode::Inline ? "Inline" : "Threaded";
}

// A real database file in either mode, inside a container that overrides the database.
class DatabaseProvidersTest : public ::testing::TestWithParam<AppDatabase::Mode> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = AppDatabase::openAt(dir.filePath(QStringLiteral("tallimor.db")), GetParam());
        // The container needs the opened database, so it can only be built here, after openAt().
        container = std::make_unique<ProviderContainer>(database);
    }

    Providers& providers() { return container->providers(); }

    // Test set-up only: runs one statement on the database thread and waits for it.
    void exec(const QString& sql, const QVariantList& args = {})
    {
        // The statement and its arguments are captured by copy because the job may run on another
        // thread. Waiting makes the row present before the test goes on.
        database->run([sql, args](AppDatabase& db) { db.execute(sql, args); }).waitForFinished();
    }

    void insertCustomer(const QString& id, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES (?, ?, ?)"),
             {id, name, QStringLiteral("2024-05-01T09:00:00.000")});
    }

    // Members are destroyed in reverse order, so the directory is removed after the container and
    // this fixture's hold on the database are gone.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    // The function goes through container, which is null until SetUp() has run, so nothing may use
    // this provider earlier.
    RepositoryProvider<CustomerReads> customerReads{
        [this] { return std::make_shared<CustomerReads>(providers().appDatabase()); }};
};

// A loader whose futures the test completes by hand, in any order.
template <typename T>
class ControlledLoader {
public:
    // The promise is kept in the list because a QPromise destroyed before it finishes cancels its
    // future.
    QFuture<T> operator()()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_promises.push_back(promise);
        return promise->future();
    }

    // Also the number of the latest call, so complete(calls(), value) finishes the newest load.
    int calls() const { return int(m_promises.size()); }

    // Completes the call with 1-based number `call`.
    void complete(int call, T value)
    {
        // at() throws for a number that has not been called yet.
        QPromise<T>& promise = *m_promises.at(call - 1);
        promise.addResult(std::move(value));
        promise.finish();
        deliver();
    }

    // The error is stored in the future, and asking that future for its result rethrows it.
    void fail(int call, std::exception_ptr error)
    {
        QPromise<T>& promise = *m_promises.at(call - 1);
        promise.setException(error);
        promise.finish();
        deliver();
    }

private:
    // A finished load reaches its provider through the event loop, as an answer from the
    // database thread does.
    static void deliver() { deliverPostedEvents(); }

    std::vector<std::shared_ptr<QPromise<T>>> m_promises;
};

} // namespace tallimor::test
