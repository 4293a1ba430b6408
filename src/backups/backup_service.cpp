#include "backups/backup_service.h"

#include "core/clock.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "backups/backup_failed.h"
#include "backups/backup_maker.h"
#include "backups/backup_prepare.h"
#include "backups/restore_journal.h"
#include "providers/pool_task.h"
#include "backups/restored_profile.h"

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
    m_pool.setExpiryTimeout(-1);
}

BackupService::~BackupService()
{
    m_cancel = true;
    m_pool.waitForDone();
}

std::function<ShopPaths()> BackupService::shopFolders(const AppDatabase& database)
{
    return [path = database.path()] { return ShopPaths{path, filesDirPath(), backupsDirPath()}; };
}

void BackupService::report(Activity activity, double progress)
{
    QMetaObject::invokeMethod(this, [this, activity, progress] { setState(activity, progress); }, Qt::QueuedConnection);
}

void BackupService::setState(Activity activity, double progress)
{
    const bool changed = activity != m_activity;
    if (changed && m_activity == Activity::Idle)
        m_busyFor.start();
    m_activity = activity;
    m_progress = progress;
    if (changed)
        Q_EMIT activityChanged();
    Q_EMIT progressChanged();
}

void BackupService::reportProblem(const QString& problem)
{
    QMetaObject::invokeMethod(this, [this, problem] {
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
            report(activity, from + span * (total > 0 ? double(copied) / total : 1.0));
        }, &m_cancel);
        reportProblem({});
        return made;
    } catch (const BackupFailed& failed) {
        reportProblem(QString::fromUtf8(failed.what()));
        throw;
    }
}

QFuture<BackupEntry> BackupService::backUpNow()
{
    return runOnPool(m_pool, [this] {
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
        const QString staged = stagedDatabasePath(shop);
        const QString stagedFiles = stagedFilesPath(shop);
        bool journaled = false;
        const auto stagesGo = qScopeGuard([&] {
            // Once journaled, what is staged belongs to the journal's steps.
            if (journaled)
                return;
            removeDatabaseFile(staged);
            QDir(stagedFiles).removeRecursively();
        });
        // Everything that can refuse the backup runs on a copy of it, before anything of
        // the shop or the backups folder changes.
        prepareRestoreCopy(path, staged, [this](int copied, int total) {
            report(Activity::Restoring, 0.3 * (total > 0 ? double(copied) / total : 1.0));
        });
        const QFileInfo backup(path);
        const QString images = backup.dir().filePath(backup.completeBaseName() + QStringLiteral(".files"));
        if (QFileInfo(images).isDir())
            copyFolder(images, stagedFiles);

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
        // The shop's backup made for this restore goes when the restore does not happen.
        const auto forgetBefore = [&] {
            if (before) {
                QFile::remove(before->databasePath);
                QDir(before->filesPath).removeRecursively();
            }
        };
        const RestoreJournal journal{RestoreJournal::Kind::IntoOpenShop, {}, freeBackupBaseName(shop.backups, Clock::now())};
        bool replaced = false;
        bool kept = false;
        try {
            // One job on the database thread: no write of the owner's lands between the
            // business details read and the data going in, nor between that and the staged
            // copy being spent, which a second copy would undo.
            m_database
                ->run([this, &shop, &journal, &journaled, &replaced, &kept, staged](AppDatabase& db) {
                    keepBusinessProfile(db, staged);
                    writeRestoreJournal(shop, journal);
                    journaled = true;
                    db.replaceWith(staged, [this](int copied, int total) {
                        report(Activity::Restoring, 0.6 + 0.4 * (total > 0 ? double(copied) / total : 1.0));
                    });
                    replaced = true;
                    kept = keepStagedCopyAsBackup(shop, journal.restoredBackupBaseName);
                    putStagedImagesInPlace(shop);
                    removeRestoreJournal(shop);
                })
                .waitForFinished();
        } catch (...) {
            if (!replaced) {
                // The shop is as it was. The journal goes first: without it, nothing of this
                // restore is done again.
                if (journaled)
                    removeRestoreJournal(shop);
                journaled = false;
                forgetBefore();
                throw;
            }
            try {
                throw;
            } catch (const BackupFailed& failed) {
                // The journal stays: the next start puts the images in place.
                throw BackupFailed(imagesLeftForNextStart(failed));
            }
        }
        if (!kept)
            reportProblem(QStringLiteral("The restored data is not in a backup yet: use \"Back up now\" so that the newest backup holds it."));
        // The restored state's backup stands in for the file restored: neither takes a place
        // of the backups kept, so a restore costs none of them.
        removeOldBackups(shop.backups, kBackupsKept, Clock::now(),
                         {path, QDir(shop.backups).filePath(journal.restoredBackupBaseName + QStringLiteral(".db"))});
    });
}

QFuture<void> BackupService::check(const QString& path)
{
    return runOnPool(m_pool, [path] { checkBackupFile(path, BackupCheckDepth::Quick); });
}

} // namespace tallimor
