#pragma once
#include <QString>
#include <QtGlobal>

namespace tallimor {

// What to do about a full disk, said the same way wherever one is met: "Free some space on
// the disk that holds <folder> (…)", without a full stop, for the caller's sentence to end.
QString freeSpaceAdvice(const QString& folder);

// Whether the disk that holds `folder` has less room left than `bytes`. A write that
// failed and finds no room is taken for a full disk: the error codes of Qt's file classes
// do not tell one apart from any other write failure.
bool lacksRoomFor(const QString& folder, qint64 bytes);

// Why a file of `bytes` could not be written to `path`, for a `what` ("document", "file")
// the owner asked to save: a full disk is named as one, anything else points to the folder.
QString unsavedFileSentence(const QString& path, qint64 bytes, const QString& what);

} // namespace tallimor
