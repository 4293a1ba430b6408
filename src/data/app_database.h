#pragma once
#include "data/executor.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;
class QObject;
struct sqlite3;

namespace tallimor {

// The one SQLite connection of the program. The connection lives on a dedicated database
// thread and every statement runs there, one at a time; `run` is the asynchronous
// boundary the UI uses. In inline mode (tests, benchmarks) `run` executes on the calling
// thread, so repository code needs no event loop.
class AppDatabase final : public Executor {
public:
    enum class Mode { Threaded, Inline };
    static constexpr int kSchemaVersion = 2;

    // The program's database at databaseFilePath(), opened (created or upgraded) once per
    // run; later calls return the same object without touching the file. Start-up waits
    // for it: nothing can be shown before it is open. Throws on any failure.
    static std::shared_ptr<AppDatabase> open();
    // Ends the run's database (after the event loop has stopped).
    static void closeShared();

    // Opens the file at `path` with the open sequence (foreign keys on, then create or
    // upgrade in one exclusive transaction). Throws DatabaseError; nothing is left open.
    static std::unique_ptr<AppDatabase> openAt(const QString& path, Mode mode = Mode::Threaded);

    ~AppDatabase() override;
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    QString path() const { return m_path; }
    Mode mode() const { return m_mode; }
    bool isOnDatabaseThread() const;

    // Runs fn(*this) on the database thread; the future carries its result or exception.
    // Cancelling the future before its turn skips fn; once started it runs to the end.
    template <typename F>
    auto run(F fn) -> QFuture<std::invoke_result_t<F&, AppDatabase&>>;

    // Runs fn(writer) on a second connection to the same file, on a thread of its own, for a
    // long write (an import) that must not hold up the reads: with write-ahead logging the
    // main connection keeps reading the last commit while the writer's transaction is open,
    // so it sees all of the write or none of it. fn must write in one transaction. Writes
    // of the main connection wait for it (up to the busy timeout). Inline, fn runs here on
    // this connection.
    template <typename F>
    auto runBulkWrite(F fn) -> QFuture<std::invoke_result_t<F&, AppDatabase&>>;

    // Replaces the whole database with the one in the file at `backupPath`, a copy made
    // ready by prepareRestoreCopy (checked and upgraded, so nothing is left to fail once it
    // is in), through SQLite's backup API into the open connection: one write transaction,
    // so a failure changes nothing, and the log stays the connection's own. Runs on the
    // database thread.
    void replaceWith(const QString& backupPath, const std::function<void(int copied, int total)>& progress = {});

    using Executor::rawQuery;
    void forEachResult(const QString& sql, const QVariantList& args, const ResultVisitor& visit) override;
    int execute(const QString& sql, const QVariantList& args = {}) override;
    qint64 lastInsertRowId() override { return m_lastInsertId; }

    // A number that changes whenever a row of one of `tables` has changed since it was last
    // asked, through this connection, or when another connection (an import, another
    // program) has changed the file at all. On the database thread. Lets a list holding
    // everything skip a refresh that changed none of its rows.
    quint64 tablesVersion(const QStringList& tables);

    // Sees every statement with its arguments just before it runs, on the database thread.
    // For diagnostics: the benchmark steps the repositories' own SQL through SQLite bare.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& args)>;
    void observeStatements(StatementObserver observer) { m_observer = std::move(observer); }
    // Sees every statement once its last row has been visited (or it failed), on the
    // database thread: with the one above, what each statement cost.
    using StatementEndObserver = std::function<void()>;
    void observeStatementEnds(StatementEndObserver observer) { m_endObserver = std::move(observer); }

private:
    AppDatabase(QString path, Mode mode);
    AppDatabase& bulkWriter();
    void openWriterConnection();
    void post(std::function<void()> task);
    void openConnection();
    void closeConnection();
    void prepareSchema();
    void assertOnDatabaseThread() const;

    QString m_path;
    Mode m_mode;
    sqlite3* m_connection = nullptr; // owned; opened and closed on the database thread
    qint64 m_lastInsertId = 0;
    StatementObserver m_observer;
    // Rows changed per table through this connection (SQLite's update hook), and changes
    // of the file seen from outside it (its data_version moved, a restore).
    QHash<QByteArray, quint64> m_tableChanges;
    quint64 m_outsideChanges = 0;
    std::optional<qint64> m_dataVersion;
    StatementEndObserver m_endObserver;
    QThread* m_thread = nullptr;    // owned; null in inline mode
    QObject* m_worker = nullptr;    // owned; lives on m_thread
    std::unique_ptr<AppDatabase> m_bulkWriter; // made on first bulk write; gone before m_thread
};

template <typename F>
auto AppDatabase::run(F fn) -> QFuture<std::invoke_result_t<F&, AppDatabase&>>
{
    using R = std::invoke_result_t<F&, AppDatabase&>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    post([this, promise, fn = std::move(fn)]() mutable {
        // A read whose future was cancelled while it waited (a search typed over, a
        // provider entry overtaken) is not run: the one database thread has better to do.
        if (promise->isCanceled()) {
            promise->finish();
            return;
        }
        try {
            if constexpr (std::is_void_v<R>)
                fn(*this);
            else
                promise->addResult(fn(*this));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

template <typename F>
auto AppDatabase::runBulkWrite(F fn) -> QFuture<std::invoke_result_t<F&, AppDatabase&>>
{
    if (m_mode == Mode::Inline)
        return run(std::move(fn));
    AppDatabase& writer = bulkWriter();
    return writer.run([fn = std::move(fn)](AppDatabase& on) mutable {
        on.openWriterConnection();
        return fn(on);
    });
}

} // namespace tallimor
