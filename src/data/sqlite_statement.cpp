/*
 * Runs one SQL statement through the SQLite C API and offers its current row through ResultRow.
 * Control goes in one order: the constructor prepares, bind supplies the values, and step is
 * called until it answers false, with the column readers used after each true. There is no reset,
 * so bind belongs before the first step; SQLite refuses it afterwards. The readers share a
 * one-column type cache that step clears.
 */
#include "data/sqlite_statement.h"

#include "data/database_error.h"

#include <QLocale>
#include <sqlite3.h>

namespace tallimor {
namespace {

[[noreturn]] void failOn(sqlite3* connection)
{
    // Must run straight after the failing call, because the next call on the connection may
    // replace the message and the code.
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(connection)), sqlite3_extended_errcode(connection));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* connection, const QString& sql) : m_connection(connection)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_connection, utf8.constData(), int(utf8.size()), &m_statement, &tail) != SQLITE_OK)
        failOn(m_connection);
    if (!m_statement) // only white space or a comment
        throw DatabaseError(QStringLiteral("The statement is empty."));
    // One statement per call: text after it would silently not run.
    if (!QByteArrayView(tail, utf8.constData() + utf8.size() - tail).trimmed().isEmpty()) {
        // A constructor that throws gets no destructor call, so the statement is freed by hand
        // here.
        sqlite3_finalize(m_statement);
        throw DatabaseError(QStringLiteral("Only one statement can run at a time."));
    }
    m_columnCount = sqlite3_column_count(m_statement);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(const QVariantList& args)
{
    // SQLite would treat a parameter left unbound as NULL without complaint, so two placeholders
    // with one value throw here instead.
    if (args.size() != sqlite3_bind_parameter_count(m_statement))
        throw DatabaseError(QStringLiteral("The statement takes %1 values, %2 were given.")
                                .arg(sqlite3_bind_parameter_count(m_statement))
                                .arg(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& arg = args.at(i);
        const int position = i + 1;
        int result = SQLITE_OK;
        if (arg.isNull()) {
            // A deliberate NULL is a null QVariant (see write::text / write::date); a
            // variant holding a null QString is the program's empty text and goes below.
            result = sqlite3_bind_null(m_statement, position);
        } else {
            switch (arg.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                result = sqlite3_bind_int64(m_statement, position, arg.toLongLong());
                break;
            case QMetaType::ULongLong:
                result = sqlite3_bind_int64(m_statement, position, qint64(arg.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                result = sqlite3_bind_double(m_statement, position, arg.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = arg.toByteArray();
                result = sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                             SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = arg.toString();
                // SQLITE_TRANSIENT makes SQLite copy the text, since this QString is gone before
                // step reads it. The length is in bytes: 3 UTF-16 units give 6.
                result = sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                                             SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (result != SQLITE_OK)
            failOn(m_connection);
    }
}

bool SqliteStatement::step()
{
    // The new row may hold another type in the same column, so the cached type must not outlive
    // the step.
    m_typedColumn = -1;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        failOn(m_connection);
    }
}

// SQLite leaves the type undefined once a value has been converted by reading it as another type,
// which is why text and value call this before they read.
int SqliteStatement::typeOf(int column) const
{
    if (column != m_typedColumn) {
        m_type = sqlite3_column_type(m_statement, column);
        m_typedColumn = column;
    }
    return m_type;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

ResultRow::Kind SqliteStatement::kind(int column) const
{
    if (!holds(column))
        return Kind::Null;
    switch (typeOf(column)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_TEXT:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

qint64 SqliteStatement::integer(int column) const
{
    // Does not check the kind: a NULL gives 0, as does a column outside the row, so a caller who
    // must tell NULL from a stored 0 asks kind first.
    return holds(column) ? sqlite3_column_int64(m_statement, column) : 0;
}

QString SqliteStatement::text(int column) const
{
    if (!holds(column))
        return {};
    switch (typeOf(column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        // The shortest digits that read back as the same double: 0.1 gives "0.1" and 2.0 gives
        // "2".
        return QString::number(sqlite3_column_double(m_statement, column), 'g', QLocale::FloatingPointShortest);
    default: {
        // Text and blobs alike, as UTF-8; never a null QString, which stands for NULL.
        const QByteArrayView bytes = utf8(column);
        return bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
    }
    }
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    if (!holds(column))
        return {};
    // The pointer first, then the length, as SQLite asks.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // For NULL, SQLite returns a null pointer, and the length then stays 0.
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_statement, column) : 0);
}

QVariant SqliteStatement::value(int column) const
{
    if (!holds(column))
        return {};
    switch (typeOf(column)) {
    case SQLITE_NULL:
        // A null variant that still carries the QString type; bind takes it for NULL again, so a
        // value read here can be written back.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return QVariant(text(column));
    }
}

} // namespace tallimor
