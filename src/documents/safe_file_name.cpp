/*
 * Cleans a proposed name in one pass of ordered steps, putting the extension back last so that
 * neither trimming nor cutting can touch it.
 */
#include "documents/safe_file_name.h"

namespace tallimor {
namespace {

const QString kExtension = QStringLiteral(".pdf");
// File systems count bytes (255 on most); this leaves room for the extension in UTF-8.
constexpr qsizetype kMaxStemBytes = 240;

bool isForbidden(QChar c)
{
    return c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c);
}

bool isTrimmed(QChar c) { return c == u'.' || c.isSpace(); }

} // namespace

QString safeFileName(const QString& proposed)
{
    QString stem = proposed;
    // Comes off in any letter case, so "Rent.PDF" ends as "Rent.pdf".
    if (stem.endsWith(kExtension, Qt::CaseInsensitive))
        stem.chop(kExtension.size());
    for (QChar& c : stem) {
        if (isForbidden(c))
            c = u'_';
    }
    qsizetype begin = 0;
    qsizetype end = stem.size();
    while (begin < end && isTrimmed(stem.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(stem.at(end - 1)))
        --end;
    stem = stem.mid(begin, end - begin);
    // Measured in UTF-8: 100 euro signs take 300 bytes and are cut to 80.
    while (stem.toUtf8().size() > kMaxStemBytes) {
        // A surrogate pair goes whole, since half of one is not a character.
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
        // The cut may have bared a dot or space at the end.
        while (!stem.isEmpty() && isTrimmed(stem.back()))
            stem.chop(1);
    }
    if (stem.isEmpty())
        stem = QStringLiteral("document");
    return stem + kExtension;
}

} // namespace tallimor
