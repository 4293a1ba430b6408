#pragma once
#include <QString>
#include <exception>

namespace tallimor {

// What the owner was acting on when the database refused because other records still
// point at it: the sentence then says what holds it and what to do instead.
enum class HeldRecord { Record, Item, Customer };

// The one place where errors become the owner's words. A database error becomes a plain
// sentence by SQLite's result code (a record still in use, the file busy, read-only, full,
// unreadable or damaged: each says that nothing was saved), and its technical text goes to
// the log only. Any other error (a refused change, the account service) already speaks
// plainly and is shown as it is.
QString errorSentence(const std::exception_ptr& error, HeldRecord subject = HeldRecord::Record);

// Why a record still in use cannot go, and what to do instead.
QString inUseSentence(HeldRecord subject);

// The sentence for SQLite's extended result code `code`.
QString databaseErrorSentence(int code, HeldRecord subject = HeldRecord::Record);

// What is wrong with the shop's file at `path` when it cannot be opened at start, by
// SQLite's extended result code: a sentence about the file, without "nothing was saved".
// A failure to read or write on a disk with no room left is the full disk it is (SQLite
// says so only when the file itself grew; the log or its shared memory fail as I/O).
QString openFailureSentence(int code, const QString& path);
// Whether the code says the file itself is damaged (not busy, read-only or out of space):
// only then does a backup belong in its place.
bool isDamagedFile(int code);

} // namespace tallimor
