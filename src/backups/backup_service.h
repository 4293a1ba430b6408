#pragma once
#include "backups/backup_folder.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tallimor {

class AppDatabase;

// Backs the shop up and restores it while the program runs. Jobs run one after another on
// a worker thread of their own, so the window stays responsive and a second request waits
// for the first. A backup reads the live file through a read connection of its own on that
// thread (not the database thread): its read transaction is one snapshot, so the copy is
// consistent, and the screens' reads and writes go on meanwhile. A restore makes a copy of
// the file ready beside the shop (prepareRestoreCopy) holding the shop's own business
// details, backs up the current data, then, under a RestoreJournal, copies the prepared file
// into the open connection on the database thread, so no connection is closed and the log
// stays the connection's own. The prepared copy then becomes the newest backup, so a
// recovery at the next start returns the restored data, not what the owner replaced.
// Progress and activity reach the UI thread as signals.
class BackupService : public QObject {
    Q_OBJECT
public:
    enum class Activity { Idle, BackingUp, Restoring };

    // `locate` answers the folders; it runs on the worker, and a failure fails the job.
    BackupService(std::shared_ptr<AppDatabase> database, std::function<ShopPaths()> locate, QObject* parent = nullptr);
    // Stops a backup under way (its partial file goes) and waits for the job to end.
    ~BackupService() override;

    // The program's folders around `database`.
    static std::function<ShopPaths()> shopFolders(const AppDatabase& database);

    Activity activity() const { return m_activity; }
    // How far the running job is, 0 to 1.
    double progress() const { return m_progress; }
    // Milliseconds since the running job started (0 when idle).
    qint64 busyForMs() const { return m_activity == Activity::Idle ? 0 : m_busyFor.elapsed(); }

    // What went wrong with the latest backup, in the owner's words; empty once one succeeds.
    // Lasts across restarts for a damaged shop (the copy kept apart carries the day).
    const QString& problem() const { return m_problem; }

    QFuture<BackupEntry> backUpNow();
    // The automatic backup: made unless a backup was taken today (Clock::now()), or today's
    // copy failed its check (a damaged shop is said once, not at every return to the
    // window). Leftovers of a backup cut short go first, whether one is made or not.
    QFuture<std::optional<BackupEntry>> backUpIfDue();
    // Restores the backup file at `path` (with the images folder beside it, when there is
    // one). Fails with BackupRefused, and nothing changed (the backups folder included), when
    // the file does not pass the check or its prepared copy is not the program's own; with
    // BackupFailed when the current data cannot be backed up first. Old backups are removed
    // only after a restore that succeeded, never the one restored; a restore that fails
    // once the current data is backed up removes that backup again.
    QFuture<void> restore(const QString& path);
    // The quick check alone (BackupRefused when the file is no backup this program can
    // take), touching nothing: the owner is asked to confirm a restore only for a file that
    // may be restored. The whole check, with SQLite's integrity check, runs in restore().
    QFuture<void> check(const QString& path);

Q_SIGNALS:
    void activityChanged();
    void progressChanged();
    void problemChanged();

private:
    // From the worker: posts the state to the UI thread.
    void report(Activity activity, double progress);
    void setState(Activity activity, double progress);
    void reportProblem(const QString& problem);
    BackupEntry backUp(double from, double span, Activity activity);

    std::shared_ptr<AppDatabase> m_database;
    std::function<ShopPaths()> m_locate;
    QThreadPool m_pool;
    std::atomic_bool m_cancel = false;
    Activity m_activity = Activity::Idle;
    double m_progress = 0;
    QString m_problem;
    QElapsedTimer m_busyFor;
};

} // namespace tallimor
