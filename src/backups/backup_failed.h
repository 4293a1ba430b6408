#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// A backup or restore that could not be carried out; what() is the owner's sentence.
class BackupFailed : public std::runtime_error {
public:
    explicit BackupFailed(const QString& sentence) : std::runtime_error(sentence.toStdString()) {}
};

// A backup whose copy failed SQLite's check, the shop's file being damaged: the copy was kept
// apart from the good backups.
class BackupOfDamagedShop : public BackupFailed {
public:
    using BackupFailed::BackupFailed;
};

} // namespace tallimor
