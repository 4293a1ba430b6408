/*
 * Runs single SQL statements on a read-only connection through SQLite's C interface. Each run
 * prepares the statement, binds its arguments, steps through the result while reading the integer,
 * text and real values, and returns the number of rows. The statement lives for one run, the
 * connection as long as the object.
 */
#include "raw_statement.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

RawConnection::RawConnection(const QString& path)
{
    // Opened as the program opens its own: one thread, so no connection mutex.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_connection, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_connection));
}

RawConnection::~RawConnection()
{
    sqlite3_close(m_connection);
}

qint64 RawConnection::run(const QString& sql, const QVariantList& args)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves statement null, so there is nothing to finalize before throwing.
    if (sqlite3_prepare_v2(m_connection, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_connection));
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& arg = args.at(i);
        if (arg.isNull()) {
            // SQLite numbers parameters from 1, but result columns from 0.
            sqlite3_bind_null(statement, i + 1);
        } else if (arg.typeId() == QMetaType::QString) {
            const QByteArray text = arg.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone before the first
            // step.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, i + 1, arg.toLongLong());
        }
    }
    qint64 rows = 0;
    qint64 sink = 0; // every value is really read
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                sink += sqlite3_column_int64(statement, c);
                break;
            case SQLITE_TEXT:
                // Empty text still ends in a zero byte, so the first byte can be read.
                sink += sqlite3_column_text(statement, c)[0];
                sink += sqlite3_column_bytes(statement, c);
                break;
            case SQLITE_FLOAT:
                sink += qint64(sqlite3_column_double(statement, c));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    // The volatile store keeps the compiler from dropping the sum.
    volatile qint64 keep = sink;
    (void)keep;
    return rows;
}
