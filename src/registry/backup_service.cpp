/*
 * Makes, checks and restores backups as jobs on a one-thread pool, so they run one after another.
 * A job posts its activity and progress to the service's own thread, where the fields change and
 * the signals go out, while its future carries the result or the exception. Both backup jobs go
 * through the same helper. A restore works on staged copies and first backs up the current shop,
 * then swaps the staged data in.
 */
#include "registry/backup_service.h"

#include "core/clock.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "data/backup_check.h"
#include "data/backup_failed.h"
#include "data/backup_maker.h"
#include "data/backup_prepare.h"
#include "data/backup_restore.h"
#include "providers/pool_task.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <algorithm>

namespace tallimor {
namespace {

// Reports the state when a job ends, however it ends.
struct IdleAtEnd {
    std::function<void()> report;
    ~IdleAtEnd() { report(); }
};

} // namespace

BackupService::BackupService(std::shared_ptr<AppDatabase> database, std::function<ShopPaths()> locate, QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_locate(std::move(locate))
{
    m_pool.setMaxThreadCount(1);
    // A negative timeout keeps the thread alive between jobs.
    m_pool.setExpiryTimeout(-1);
}

BackupService::~BackupService()
{
    // Set before the wait, so a backup holding this flag's address can see it and stop early. The
    // wait is needed because jobs use this object's members.
    m_cancel = true;
    m_pool.waitForDone();
}

std::function<ShopPaths()> BackupService::shopFolders(const AppDatabase& database)
{
    // The path is copied now, so the function does not depend on the database object later; the
    // two folders are looked up at each call.
    return [path = database.path()] { return ShopPaths{path, filesDirPath(), backupsDirPath()}; };
}

void BackupService::report(Activity activity, double progress)
{
    // Queued calls run in the order they were posted, and are dropped if this object is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, activity, progress] { setState(activity, progress); }, Qt::QueuedConnection);
}

void BackupService::setState(Activity activity, double progress)
{
    // Compared before the field is overwritten. The timer starts only on leaving Idle, so progress
    // reports within a job do not restart it.
    const bool changed = activity != m_activity;
    if (changed && m_activity == Activity::Idle)
        m_busyFor.start();
    // Both fields are set before either signal, so a slot reads a matching pair.
    m_activity = activity;
    m_progress = progress;
    if (changed)
        Q_EMIT activityChanged();
    Q_EMIT progressChanged();
}

void BackupService::reportProblem(const QString& problem)
{
    QMetaObject::invokeMethod(this, [this, problem] {
        // The comparison runs on the service's thread, where the field is written; the same
        // sentence twice in a row signals once.
        if (problem == m_problem)
            return;
        m_problem = problem;
        Q_EMIT problemChanged();
    }, Qt::QueuedConnection);
}

BackupEntry BackupService::backUp(double from, double span, Activity activity)
{
    try {
        BackupEntry made = makeBackup(m_locate(), Clock::now(), [this, from, span, activity](int copied, int total) {
            // With from 0 and span 1, 25 of 100 copied reports 0.25. A total of zero counts as
            // done, which also avoids dividing by zero.
            report(activity, from + span * (total > 0 ? double(copied) / total : 1.0));
        }, &m_cancel);
        reportProblem({});
        return made;
    } catch (const BackupFailed& failed) {
        // Keeps the sentence for display, then rethrows so that the future fails as well. Other
        // exception types reach only the future.
        reportProblem(QString::fromUtf8(failed.what()));
        throw;
    }
}

QFuture<BackupEntry> BackupService::backUpNow()
{
    return runOnPool(m_pool, [this] {
        // Declared before the work, so its Idle report is posted after the last progress report,
        // on success or on an exception.
        const IdleAtEnd idle{[this] { report(Activity::Idle, 0); }};
        report(Activity::BackingUp, 0);
        return backUp(0, 1, Activity::BackingUp);
    });
}

QFuture<std::optional<BackupEntry>> BackupService::backUpIfDue()
{
    return runOnPool(m_pool, [this]() -> std::optional<BackupEntry> {
        const QString backups = m_locate().backups;
        removeBackupLeftovers(backups);
        const QDate today = Clock::now().date();
        // A damaged copy from today stops further attempts unless a good backup was taken after
        // it. With damage found at 09:00, a good backup from 08:00 does not count, but one from
        // 10:00 does.
        if (const auto damaged = damagedBackup(backups); damaged && damaged->takenAt.date() == today) {
            const QList<BackupEntry> good = listBackups(backups);
            const bool goodSince = std::any_of(good.begin(), good.end(), [&](const BackupEntry& entry) {
                return entry.takenAt.date() == today && entry.takenAt > damaged->takenAt;
            });
            if (!goodSince) {
                reportProblem(damagedShopSentence(backups));
                return std::nullopt;
            }
        }
        if (backupTakenOn(backups, today))
            return std::nullopt;
        // Created only once a backup is due, so the early returns above report no activity.
        const IdleAtEnd idle{[this] { report(Activity::Idle, 0); }};
        report(Activity::BackingUp, 0);
        return backUp(0, 1, Activity::BackingUp);
    });
}

QFuture<void> BackupService::restore(const QString& path)
{
    return runOnPool(m_pool, [this, path] {
        const IdleAtEnd idle{[this] { report(Activity::Idle, 0); }};
        report(Activity::Restoring, 0);
        const ShopPaths shop = m_locate();
        const QString staged = shop.database + QStringLiteral(".restoring");
        const QString stagedFiles = shop.files + QStringLiteral(".restoring");
        // Runs on every exit, including a throw. It is destroyed before the idle guard, so the
        // staged copies are cleared before Idle is reported.
        const auto stagesGo = qScopeGuard([&] {
            removeDatabaseFile(staged);
            QDir(stagedFiles).removeRecursively();
        });
        // Everything that can refuse the backup runs on a copy of it, before anything of
        // the shop or the backups folder changes.
        prepareRestoreCopy(path, staged, [this](int copied, int total) {
            // The three copying steps share one bar: this one fills 0 to 0.3, the backup 0.3 to
            // 0.6 and the swap 0.6 to 1. Half way through each gives 0.15, 0.45 and 0.8.
            report(Activity::Restoring, 0.3 * (total > 0 ? double(copied) / total : 1.0));
        });
        const QFileInfo backup(path);
        // Only the last suffix is dropped: a backup named a.b.db has its images in a.b.files.
        const QString images = backup.dir().filePath(backup.completeBaseName() + QStringLiteral(".files"));
        const bool withImages = QFileInfo(images).isDir();
        if (withImages)
            copyFolder(images, stagedFiles);

        // Stays empty when the shop's data is damaged, so a failed swap then has no new backup to
        // remove.
        std::optional<BackupEntry> before;
        try {
            before = writeBackup(shop, Clock::now(), [this](int copied, int total) {
                report(Activity::Restoring, 0.3 + 0.3 * (total > 0 ? double(copied) / total : 1.0));
            }, &m_cancel);
        } catch (const BackupOfDamagedShop&) {
            // The damaged data is kept apart; restoring is what brings good data back.
        } catch (const BackupFailed& failed) {
            throw BackupFailed(QStringLiteral("The current data could not be backed up first, so nothing was restored. ")
                               + QString::fromUtf8(failed.what()));
        }
        try {
            // The swap runs on the database thread while this job waits; waiting also rethrows its
            // exception into the catch below.
            m_database
                ->run([this, staged](AppDatabase& db) {
                    db.replaceWith(staged, [this](int copied, int total) {
                        report(Activity::Restoring, 0.6 + 0.4 * (total > 0 ? double(copied) / total : 1.0));
                    });
                })
                .waitForFinished();
        } catch (...) {
            // The shop is as it was, so the backup of it made for this restore goes too.
            if (before) {
                QFile::remove(before->databasePath);
                QDir(before->filesPath).removeRecursively();
            }
            throw;
        }
        // The images follow only after the database swap has succeeded. A backup without an images
        // folder leaves the shop's files as they are.
        if (withImages)
            replaceFilesFolder(stagedFiles, shop.files);
        removeOldBackups(shop.backups, kBackupsKept, Clock::now(), path);
    });
}

QFuture<void> BackupService::check(const QString& path)
{
    // Shares the pool, so a check waits behind a running backup or restore. It reports no
    // activity; a failure arrives through the future.
    return runOnPool(m_pool, [path] { checkBackupFile(path, BackupCheckDepth::Quick); });
}

} // namespace tallimor
