#include "core/run_marker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>
#include <utility>

namespace tallimor {
namespace {

// A marker is a few lines; anything longer is not ours and is cut.
constexpr qint64 kMaxDetailBytes = 2048;

QString readLeftBehind(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(the earlier run's details could not be read)");
    QString text = QString::fromUtf8(file.read(kMaxDetailBytes)).trimmed();
    // Only printable text goes on the clipboard.
    for (QChar& c : text) {
        if (!c.isPrint() && c != QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text.isEmpty() ? QStringLiteral("(the earlier run left no details)") : text;
}

std::mutex noteMutex;
std::optional<QString> note;

} // namespace

QString RunMarker::pathFor(const QString& shopKey)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/running-")
           + shopKey;
}

RunMarker::RunMarker(QString path, const QString& version, const QDateTime& started)
    : m_path(std::move(path))
{
    if (QFile::exists(m_path))
        m_leftBehind = readLeftBehind(m_path);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Written whole or not at all: a half-written marker would be read as another run's.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("Tallimor %1 (Qt %2)\nStarted %3\n")
                   .arg(version, QString::fromLatin1(qVersion()), started.toUTC().toString(Qt::ISODateWithMs))
                   .toUtf8());
    file.commit();
}

void RunMarker::removeAtCleanExit()
{
    QFile::remove(m_path);
}

void setLastRunNote(std::optional<QString> details)
{
    const std::lock_guard lock(noteMutex);
    note = std::move(details);
}

std::optional<QString> takeLastRunNote()
{
    const std::lock_guard lock(noteMutex);
    return std::exchange(note, std::nullopt);
}

} // namespace tallimor
