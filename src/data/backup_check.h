#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// Why a file cannot be restored.
enum class BackupProblem { Missing, NotADatabase, NewerVersion, Truncated, Damaged, NotTallimor };

// A file refused before anything was touched; what() is the owner's sentence.
class BackupRefused : public std::runtime_error {
public:
    explicit BackupRefused(BackupProblem problem);
    BackupProblem problem() const { return m_problem; }

private:
    BackupProblem m_problem;
};

QString backupProblemSentence(BackupProblem problem);

// Throws BackupRefused unless `path` is a whole Tallimor database this program can open:
// an SQLite file as long as its header says, of stored version 1 to AppDatabase's, with
// Tallimor's tables, passing SQLite's integrity check. Reads only; the file is opened
// read-only.
void checkBackupFile(const QString& path);

} // namespace tallimor
