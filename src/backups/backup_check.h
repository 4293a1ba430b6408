#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// Why a file cannot be restored.
enum class BackupProblem { Missing, NotADatabase, NewerVersion, Truncated, Damaged, NotTallimor, NotOwnSchema, BrokenLinks, Link, LogBeside };

// A file refused before anything was touched; what() is the owner's sentence.
class BackupRefused : public std::runtime_error {
public:
    explicit BackupRefused(BackupProblem problem);
    BackupProblem problem() const { return m_problem; }

private:
    BackupProblem m_problem;
};

QString backupProblemSentence(BackupProblem problem);

// How far a check goes. SQLite's integrity check reads the whole file (about 20 s for a copy
// of the large benchmark shop), so the quick one leaves it out: it answers at once whether
// a file is a Tallimor backup this program can take at all.
enum class BackupCheckDepth { Quick, Whole };

// Throws BackupRefused unless `path` is a whole Tallimor database this program can open:
// an SQLite file as long as its header says, of stored version 1 to AppDatabase's, with
// Tallimor's tables, passing SQLite's integrity check (when Whole). A link to a file is
// refused: the file restored must be the one the owner chose, and so is one whose
// write-ahead log beside it still holds part of its data. Reads only, and leaves nothing
// beside the file: it is opened as an unchanging file (no lock, no log, no shared memory),
// so one on a read-only disk or in a read-only folder reads as well, with the file's own
// triggers and views trusted with nothing.
void checkBackupFile(const QString& path, BackupCheckDepth depth = BackupCheckDepth::Whole);

} // namespace tallimor
