#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace tallimor {

// A run that ends without reaching its clean exit (killed, crashed, power gone) leaves its
// marker behind; the next start finds it and says so once. Nothing runs after a fault: the
// marker is plain text written at start and removed at the clean exit.
class RunMarker {
public:
    // The marker of runs on the shop whose instance name is `shopKey`, in the program's own
    // data folder (never the shop folder, which backups and restores copy).
    static QString pathFor(const QString& shopKey);

    // Reads whatever marker an earlier run left at `path` (any version's, any content), then
    // writes this run's own.
    RunMarker(QString path, const QString& version, const QDateTime& started);
    RunMarker(const RunMarker&) = delete;
    RunMarker& operator=(const RunMarker&) = delete;

    // The details of the earlier run that did not end cleanly, or nothing.
    const std::optional<QString>& leftBehind() const { return m_leftBehind; }

    // At the clean exit only: the marker goes, so the next start finds nothing.
    void removeAtCleanExit();

private:
    QString m_path;
    std::optional<QString> m_leftBehind;
};

// The earlier run's details, for the one screen that says it: set at start, taken once.
void setLastRunNote(std::optional<QString> details);
std::optional<QString> takeLastRunNote();

} // namespace tallimor
