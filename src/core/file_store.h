#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tallimor {

// A file-system failure of the application folder or the files folder.
class FileStoreError : public std::runtime_error {
public:
    explicit FileStoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The owner's documents folder, where files the owner saves are proposed.
QString documentsFolderPath();
// Writes `bytes` to `path` whole or not at all: written beside and renamed over any old
// file, so a failure never leaves half a file. False when it could not be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// "<documents>/Tallimor", created with its parents whenever it is asked for.
QString appFolderPath();
// "<documents>/Tallimor/tallimor.db" (the folder is created when missing).
QString databaseFilePath();
// "<documents>/Tallimor/files", created with its parents whenever it is asked for.
QString filesDirPath();
// "<documents>/Tallimor/backups", not created here: whoever writes a backup creates it and
// says so when it cannot.
QString backupsDirPath();
// Writes `bytes` to `name` inside the files folder, replacing any file of that name, and
// answers its full path. The name must be a plain file name: one with a path separator,
// "." or ".." is refused, so a caller's text can never pick another folder.
QString saveFileBytes(const QString& name, const QByteArray& bytes);
// The file of the files folder that `storedPath`, a path read from the shop's file, stands
// for: that file when it lies in this files folder, else the file `name` there (a shop
// restored under another home folder, or moved to another computer with its backup, keeps
// the paths of the computer that wrote it). Empty when there is no such file. A stored path
// is outside input: it is never followed out of the files folder, by "..", a link or an
// absolute path elsewhere; `name` must be a plain file name, as for saveFileBytes.
QString filesFolderFile(const QString& storedPath, const QString& name);

} // namespace tallimor
