#include "data/app_database.h"

#include "core/file_store.h"
#include "data/database_error.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QAtomicInt>
#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace tallimor {
namespace {

std::shared_ptr<AppDatabase>& sharedDatabase()
{
    static std::shared_ptr<AppDatabase> database;
    return database;
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tallimor-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Qt binds a null QString as SQL NULL; an empty text the program means must stay text.
// A deliberate NULL is a null QVariant (see write::text / write::date).
void bindAll(QSqlQuery& query, const QVariantList& args)
{
    for (const QVariant& arg : args) {
        if (!arg.isNull() && arg.typeId() == QMetaType::QString && arg.toString().isNull())
            query.addBindValue(QString::fromLatin1(""));
        else
            query.addBindValue(arg);
    }
}

[[noreturn]] void fail(const QSqlError& error)
{
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    throw DatabaseError(message);
}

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
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DatabaseError(QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed."));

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
    : m_path(std::move(path)), m_mode(mode), m_connectionName(nextConnectionName())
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
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_path);
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        closeConnection();
        fail(error);
    }
}

void AppDatabase::closeConnection()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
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

    Transaction transaction(*this);
    if (stored == 0)
        schema::createSchema(transaction);
    else if (stored < kSchemaVersion)
        schema::migrate(transaction, stored, kSchemaVersion);
    schema::ensureListingIndexes(transaction);
    if (stored != kSchemaVersion)
        transaction.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    transaction.commit();
}

void AppDatabase::forEachRow(const QString& sql, const QVariantList& args, const RowVisitor& visit)
{
    assertOnDatabaseThread();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    bindAll(query, args);
    if (!query.exec())
        fail(query.lastError());

    const QSqlRecord record = query.record();
    const int columns = record.count();
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names << record.fieldName(i);
    // One row object for the whole result: its columns are assigned in place, so a
    // visitor that keeps only its record costs no allocation per row.
    Row row;
    row.reserve(columns);
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            row[names.at(i)] = query.value(i);
        visit(row);
    }
    if (query.lastError().isValid())
        fail(query.lastError());
}

int AppDatabase::execute(const QString& sql, const QVariantList& args)
{
    assertOnDatabaseThread();
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        fail(query.lastError());
    bindAll(query, args);
    if (!query.exec())
        fail(query.lastError());
    m_lastInsertId = query.lastInsertId().toLongLong();
    return query.numRowsAffected();
}

} // namespace tallimor
