/*
 * Turns SQLite result codes and caught exceptions into sentences for the owner. errorSentence
 * unpacks an exception and passes a DatabaseError's code to databaseErrorSentence, which leaves
 * foreign-key refusals to inUseSentence. Failures to open the file take a separate path through
 * openFailureSentence, which also looks at the free disk space. Codes arrive in extended form, and
 * their low byte is the primary code that the switches compare.
 */
#include "data/error_sentence.h"

#include "core/disk_space.h"
#include "data/database_error.h"

#include <QDebug>
#include <QFileInfo>
#include <sqlite3.h>

namespace tallimor {
namespace {

// Room an open needs beside the file: the log's first frames and its shared memory.
constexpr qint64 kRoomToOpen = 1024 * 1024;

} // namespace

QString inUseSentence(HeldRecord subject)
{
    // There is no default case, so a compiler can warn when a new HeldRecord value is not handled;
    // such a value would get the general sentence below.
    switch (subject) {
    case HeldRecord::Item:
        return QStringLiteral("This item has rentals, reservations, sales or invoices on file, so it cannot be deleted. "
                              "Mark it unavailable instead.");
    case HeldRecord::Customer:
        return QStringLiteral("This customer has rentals, reservations, sales, invoices or agreements on file, so they cannot be deleted. "
                              "Keep them and edit their details instead.");
    case HeldRecord::Record:
        break;
    }
    return QStringLiteral("Other records still refer to this one, so the change was not made. Nothing was saved.");
}

QString databaseErrorSentence(int code, HeldRecord subject)
{
    // Tested on the full code, before the mask: SQLITE_CONSTRAINT_FOREIGNKEY is 787, and 787 &
    // 0xFF is 19, plain SQLITE_CONSTRAINT, which would give the vaguer sentence about rules.
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return inUseSentence(subject);
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The shop's file is busy with another program. Nothing was saved; try again in a moment.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("The shop's file cannot be written to (it is read-only). Nothing was saved.");
    case SQLITE_FULL:
        return QStringLiteral("The disk is full. Nothing was saved; free some space and try again.");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("The shop's file could not be read or written. Nothing was saved.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The shop's file is damaged. Nothing was saved; restore it from a backup.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("This would break a rule of the shop's records, so it was not done. Nothing was saved.");
    // Code 0, a failure the program found itself, ends here too.
    default:
        return QStringLiteral("Something went wrong with the shop's file. Nothing was saved.");
    }
}

QString openFailureSentence(int code, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const bool ioFailure = (code & 0xFF) == SQLITE_IOERR || (code & 0xFF) == SQLITE_CANTOPEN;
    // Must come before the switch, which would call the same I/O codes a file that could not be
    // opened or read. Free space is looked up only for those codes, since SQLITE_FULL already
    // settles it.
    if ((code & 0xFF) == SQLITE_FULL || (ioFailure && lacksRoomFor(folder, kRoomToOpen)))
        return QStringLiteral("The disk is full. %1, then start Tallimor again.").arg(freeSpaceAdvice(folder));
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return QStringLiteral("It is not a database Tallimor can read: it is damaged, or another kind of file has taken its place.");
    case SQLITE_CORRUPT:
        return QStringLiteral("It is damaged.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program is using it. Close that program and start Tallimor again.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("It cannot be written to (it is read-only).");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("It could not be opened or read.");
    default:
        return QStringLiteral("Something is wrong with it.");
    }
}

bool isDamagedFile(int code)
{
    // The mask lets extended forms count as damage: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF is
    // 11, SQLITE_CORRUPT.
    return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT;
}

QString errorSentence(const std::exception_ptr& error, HeldRecord subject)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("Something went wrong.");
    try {
        // Rethrowing is how the stored exception's type is found. DatabaseError derives from
        // std::exception, so its handler has to stand first or its technical text would be shown
        // to the owner.
        std::rethrow_exception(error);
    } catch (const DatabaseError& e) {
        // The message is filled in last, so a percent sign followed by a digit inside it is not
        // taken for a place to fill.
        qWarning().noquote() << QStringLiteral("Database error %1: %2").arg(e.code()).arg(e.message());
        return databaseErrorSentence(e.code(), subject);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

} // namespace tallimor
