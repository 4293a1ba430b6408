#include "data/app_database.h"

#include "core/file_store.h"
#include "data/database_copy.h"
#include "data/database_error.h"
#include "data/schema.h"
#include "data/revenue_changes.h"
#include "data/search_index.h"
#include "data/sqlite_statement.h"
#include "data/transaction.h"

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>
#include <sqlite3.h>

namespace tallimor {
namespace {

std::shared_ptr<AppDatabase>& sharedDatabase()
{
    static std::shared_ptr<AppDatabase> database;
    return database;
}

// How long a statement waits for another process holding the file's lock.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

std::shared_ptr<AppDatabase> AppDatabase::open()
{
    auto& shared = sharedDatabase();
    if (!shared)
        shared = openAt(databaseFilePath(), Mode::Threaded);
    return shared;
}

void AppDatabase::closeShared()
{
    sharedDatabase().reset();
}

std::unique_ptr<AppDatabase> AppDatabase::openAt(const QString& path, Mode mode)
{
    std::unique_ptr<AppDatabase> database(new AppDatabase(path, mode));
    database->run([](AppDatabase& db) {
        db.openConnection();
        try {
            db.prepareSchema();
        } catch (...) {
            db.closeConnection();
            throw;
        }
    }).waitForFinished(); // rethrows the failure; the destructor then stops the thread
    return database;
}

AppDatabase::AppDatabase(QString path, Mode mode)
    : m_path(std::move(path)), m_mode(mode)
{
    if (m_mode == Mode::Threaded) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("tallimor-database"));
        m_worker = new QObject;
        m_worker->moveToThread(m_thread);
        m_thread->start();
    }
}

AppDatabase::~AppDatabase()
{
    // A bulk write still running ends first (its thread finishes its queue).
    m_bulkWriter.reset();
    if (m_mode == Mode::Inline) {
        closeConnection();
        return;
    }
    QMetaObject::invokeMethod(m_worker, [this] { closeConnection(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

bool AppDatabase::isOnDatabaseThread() const
{
    return m_mode == Mode::Inline || QThread::currentThread() == m_thread;
}

void AppDatabase::assertOnDatabaseThread() const
{
    Q_ASSERT_X(isOnDatabaseThread(), "AppDatabase", "statements run on the database thread only");
}

void AppDatabase::post(std::function<void()> task)
{
    if (m_mode == Mode::Inline) {
        task();
        return;
    }
    QMetaObject::invokeMethod(m_worker, std::move(task), Qt::QueuedConnection);
}

void AppDatabase::openConnection()
{
    assertOnDatabaseThread();
    // The connection is used from the database thread only, so SQLite's own mutexes
    // would guard nothing.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int opened = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_connection, flags, nullptr);
    if (opened != SQLITE_OK) {
        const QString message = m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection))
                                             : QString::fromUtf8(sqlite3_errstr(opened));
        const int code = m_connection ? sqlite3_extended_errcode(m_connection) : opened;
        closeConnection();
        throw DatabaseError(message, code);
    }
    // SQLite opens a file it cannot write read-only without a word; the owner would learn
    // it only when the first change is lost.
    if (sqlite3_db_readonly(m_connection, "main") == 1) {
        closeConnection();
        throw DatabaseError(QStringLiteral("%1 is read-only").arg(m_path), SQLITE_READONLY);
    }
    sqlite3_busy_timeout(m_connection, kBusyTimeoutMs);
    sqlite3_update_hook(
        m_connection,
        [](void* self, int, const char*, const char* table, sqlite3_int64) {
            ++static_cast<AppDatabase*>(self)->m_tableChanges[QByteArray(table)];
        },
        this);
    // A restored file brings its own schema: nothing in it may call functions with side
    // effects, whatever checked it before.
    execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
}

AppDatabase& AppDatabase::bulkWriter()
{
    // Only a thread is started here; the connection opens on it, with the first write.
    if (!m_bulkWriter)
        m_bulkWriter.reset(new AppDatabase(m_path, Mode::Threaded));
    return *m_bulkWriter;
}

void AppDatabase::openWriterConnection()
{
    if (m_connection)
        return;
    // The file is open and its schema current on the main connection: only what is set
    // per connection.
    openConnection();
    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

void AppDatabase::closeConnection()
{
    if (!m_connection)
        return;
    // Every statement is finalised by its owner before this runs, so close cannot be
    // refused for statements still open.
    sqlite3_close(m_connection);
    m_connection = nullptr;
}

void AppDatabase::prepareSchema()
{
    // Foreign keys are per connection and must be on before anything else runs.
    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    const Rows versionRows = rawQuery(QStringLiteral("PRAGMA user_version"));
    const int stored = versionRows.isEmpty() ? 0 : versionRows.first().value(QStringLiteral("user_version")).toInt();
    // A file written by a newer program is left exactly as it is: lowering its version
    // would make that program upgrade it a second time.
    if (stored > kSchemaVersion)
        return;

    // Write-ahead logging: a commit is one sync of the log instead of the rollback
    // journal's several, and readers never wait on a writer. `synchronous = FULL` keeps a
    // committed transaction through a power cut. The mode is stored in the file (a copy
    // of it must go through SQLite's backup API, never a file copy while it is open); where
    // the file system cannot share memory SQLite keeps its rollback journal.
    rawQuery(QStringLiteral("PRAGMA journal_mode = WAL"));
    execute(QStringLiteral("PRAGMA synchronous = FULL"));

    Transaction transaction(*this);
    if (stored == 0)
        schema::createSchema(transaction);
    else if (stored < kSchemaVersion)
        schema::migrate(transaction, stored, kSchemaVersion);
    schema::ensureAddedColumns(transaction);
    schema::ensureListingIndexes(transaction);
    schema::ensureBookingTables(transaction);
    revenue_changes::ensure(transaction);
    if (stored != kSchemaVersion)
        transaction.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    transaction.commit();

    // The search index is a help, never a reason a shop cannot open: when a table it reads is
    // damaged (the owner restores a backup next), it stays as it was, its noted changes with it,
    // and a search says the error instead of answering from it.
    try {
        Transaction search(*this);
        search_index::ensure(search);
        search.commit();
    } catch (const DatabaseError& error) {
        qWarning().noquote() << QStringLiteral("Search index: SQLite %1: %2").arg(error.code()).arg(error.message());
    }
}

void AppDatabase::replaceWith(const QString& backupPath, const std::function<void(int, int)>& progress)
{
    assertOnDatabaseThread();
    // The copy writes pages, not rows: nothing tells the tables apart.
    ++m_outsideChanges;
    copyFileInto(m_connection, backupPath, progress);
    ++m_outsideChanges;
}

quint64 AppDatabase::tablesVersion(const QStringList& tables)
{
    assertOnDatabaseThread();
    const Rows version = rawQuery(QStringLiteral("PRAGMA data_version"));
    const qint64 now = version.isEmpty() ? 0 : version.first().value(QStringLiteral("data_version")).toLongLong();
    if (m_dataVersion && *m_dataVersion != now)
        ++m_outsideChanges;
    m_dataVersion = now;
    quint64 sum = m_outsideChanges;
    for (const QString& table : tables)
        sum += m_tableChanges.value(table.toUtf8());
    return sum;
}

void AppDatabase::forEachResult(const QString& sql, const QVariantList& args, const ResultVisitor& visit)
{
    assertOnDatabaseThread();
    if (m_observer)
        m_observer(sql, args);
    const auto ended = qScopeGuard([this] {
        if (m_endObserver)
            m_endObserver();
    });
    SqliteStatement statement(m_connection, sql);
    statement.bind(args);
    while (statement.step())
        visit(statement);
}

int AppDatabase::execute(const QString& sql, const QVariantList& args)
{
    forEachResult(sql, args, [](const ResultRow&) {});
    m_lastInsertId = sqlite3_last_insert_rowid(m_connection);
    return sqlite3_changes(m_connection);
}

} // namespace tallimor
