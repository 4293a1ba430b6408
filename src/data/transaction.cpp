/*
 * Wraps BEGIN, COMMIT and ROLLBACK around statements passed on to the AppDatabase; m_open decides
 * whether statements are still accepted and whether the destructor has anything to undo.
 */
#include "data/transaction.h"

#include "data/app_database.h"
#include "data/database_error.h"

namespace tallimor {

Transaction::Transaction(AppDatabase& database) : m_database(database)
{
    // If this throws, the destructor never runs, so no ROLLBACK follows.
    m_database.execute(QStringLiteral("BEGIN EXCLUSIVE"));
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_database.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // SQLite may already have rolled back on its own (for example on a full disk).
    }
}

void Transaction::commit()
{
    requireOpen();
    m_database.execute(QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeds, so a failed one is still rolled back by the destructor.
    m_open = false;
}

void Transaction::forEachResult(const QString& sql, const QVariantList& args, const ResultVisitor& visit)
{
    requireOpen();
    m_database.forEachResult(sql, args, visit);
}

int Transaction::execute(const QString& sql, const QVariantList& args)
{
    requireOpen();
    return m_database.execute(sql, args);
}

qint64 Transaction::lastInsertRowId()
{
    return m_database.lastInsertRowId();
}

void Transaction::requireOpen() const
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("The transaction has already been committed."));
}

} // namespace tallimor
