/*
 * Shows where backups go and lets the owner start a backup or a restore, while following a shared
 * BackupService. The service's activity, progress and problem signals drive the buttons, the
 * progress line and the error text, so a job started elsewhere shows here too. A backup goes
 * straight to the service; a restore passes through file choice, check, confirmation and then the
 * ActionRunner.
 */
#include "features/account/backup_card.h"

#include "core/file_store.h"
#include "backups/backup_maker.h"
#include "data/error_sentence.h"
#include "features/kit/action_runner.h"
#include "providers/finished_future.h"
#include "providers/when_finished.h"
#include "backups/backup_service.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/file_dialog.h"
#include "widgets/kept_focus.h"
#include "widgets/snack_bar.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tallimor {
namespace {

void chooseWithFileDialog(QWidget* parent, const QString& folder, std::function<void(const QString&)> answer)
{
    openFileDialog(parent,
                   {FileDialogSpec::Purpose::Open, QStringLiteral("Restore a backup"),
                    QStringLiteral("Tallimor backups (*.db);;All files (*)"), QStringLiteral("backupOpenDialog"), {}},
                   folder, std::move(answer));
}

// Falls back to the documents folder when the backups folder cannot be had, so the card can still
// be built and the file dialog still has a place to start.
QString backupsFolder()
{
    try {
        return backupsDirPath();
    } catch (const FileStoreError&) {
        return documentsFolderPath();
    }
}

} // namespace

BackupCard::BackupCard(ProviderContainer& container, QWidget* parent)
    : SectionCard(QStringLiteral("Backups"), nullptr, nullptr, parent)
    , m_container(container)
    , m_service(*container.providers().backupServiceProvider.get())
    , m_runner(new ActionRunner(this, container))
    , m_chooseFile(chooseWithFileDialog)
    , m_backUp(makeButton(ButtonKind::Outlined, QStringLiteral("Back up now"), nullptr, QStringLiteral("backup")))
    , m_restore(makeButton(ButtonKind::Outlined, QStringLiteral("Restore…"), nullptr, QStringLiteral("restore")))
    , m_problem(new QLabel)
    , m_activity(new QLabel)
    , m_progress(new QProgressBar)
    , m_reveal(new QTimer(this))
{
    setObjectName(QStringLiteral("backupCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0); // the card's own padding lines it up with its title
    column->setSpacing(12);

    auto* about = new QLabel(QStringLiteral("A copy of the shop's data and signatures is saved once a day in %1. "
                                            "The newest %2 are kept.")
                                 .arg(QDir::toNativeSeparators(backupsFolder()))
                                 .arg(kBackupsKept));
    about->setObjectName(QStringLiteral("backupAbout"));
    about->setWordWrap(true);
    about->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(about, [about] { setForeground(about, scheme().onSurfaceVariant); });
    column->addWidget(about);

    // Stays until a backup succeeds: a folder that stays full or a damaged shop is not a passing note.
    m_problem->setObjectName(QStringLiteral("backupProblem"));
    m_problem->setWordWrap(true);
    m_problem->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(m_problem, [this] { setForeground(m_problem, scheme().error); });
    column->addWidget(m_problem);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_backUp->setObjectName(QStringLiteral("backUpNow"));
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    buttons->addWidget(m_backUp);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    column->addLayout(buttons);

    m_activity->setObjectName(QStringLiteral("backupActivity"));
    m_activity->setFont(textFont(TextRole::BodySmall));
    m_progress->setObjectName(QStringLiteral("backupProgress"));
    // The service's progress is a fraction, scaled to thousandths for the bar: 0.25 becomes 250.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    column->addWidget(m_activity);
    column->addWidget(m_progress);
    setChild(content);

    m_runner->setControls({m_backUp, m_restore});
    m_reveal->setSingleShot(true);
    m_reveal->setTimerType(Qt::PreciseTimer); // a coarse timer may fire early
    connect(m_reveal, &QTimer::timeout, this, &BackupCard::revealProgress);
    connect(m_backUp, &QPushButton::clicked, this, &BackupCard::_backUpNow);
    connect(m_restore, &QPushButton::clicked, this, &BackupCard::_chooseBackup);
    connect(&m_service, &BackupService::activityChanged, this, &BackupCard::followActivity);
    connect(&m_service, &BackupService::progressChanged, this,
            [this] { m_progress->setValue(int(m_service.progress() * 1000)); });
    connect(&m_service, &BackupService::problemChanged, this, &BackupCard::showProblem);
    // The signals tell of changes only, so a card made in the middle of a job, or after a failed
    // backup, has to read the state itself.
    followActivity();
    showProblem();
}

void BackupCard::showProblem()
{
    m_problem->setText(m_service.problem());
    m_problem->setVisible(!m_service.problem().isEmpty());
}

// The delay counts from the start of the job, not from this call. After 100 ms of work the timer
// waits 333 - 100 = 233 ms; after 500 ms the difference is negative, so max() makes it 0 and the
// bar appears as soon as the event loop runs.
void BackupCard::followActivity()
{
    const BackupService::Activity activity = m_service.activity();
    const bool busy = activity != BackupService::Activity::Idle;
    // The service and the runner both have to be idle: an action of the runner may still be going
    // on when the service reports that it has finished.
    setEnabledKeepingFocus(m_backUp, !busy && !m_runner->isBusy());
    setEnabledKeepingFocus(m_restore, !busy && !m_runner->isBusy());
    m_activity->setText(activity == BackupService::Activity::Restoring ? QStringLiteral("Restoring the backup…")
                                                                       : QStringLiteral("Backing up…"));
    if (!busy) {
        // Without the stop, a timer started for a quick job could still go off after the job has
        // ended.
        m_reveal->stop();
        m_activity->hide();
        m_progress->hide();
        return;
    }
    // A quick job comes and goes without a flicker; a slow one shows how far it is.
    m_reveal->start(int(std::max<qint64>(0, kProgressDelayMs - m_service.busyForMs())));
}

void BackupCard::revealProgress()
{
    if (m_service.activity() == BackupService::Activity::Idle)
        return;
    // Read afresh, because the last progress signal may have come before this card existed and the
    // bar would then show an old value.
    m_progress->setValue(int(m_service.progress() * 1000));
    m_activity->show();
    m_progress->show();
}

// takeValue() throws when the backup failed, so the success note is reached only after a good one;
// the entry itself is not needed. The lasting problem text is not touched here, as it follows
// problemChanged.
void BackupCard::_backUpNow()
{
    whenFinished(m_service.backUpNow(), this, [this](QFuture<BackupEntry> done) {
        try {
            takeValue(done);
            showSnack(this, QStringLiteral("Backup saved."));
        } catch (...) {
            showSnack(this, errorSentence(std::current_exception()));
        }
    });
}

// The steps run in callbacks, one inside the other, so `path` is captured by value to outlive this
// call. The file is checked before the question is asked: one that fails the check ends in a note,
// and the owner is not asked to confirm it.
void BackupCard::_chooseBackup()
{
    m_chooseFile(this, backupsFolder(), [this](const QString& path) {
        if (path.isEmpty())
            return;
        whenFinished(m_service.check(path), this, [this, path](QFuture<void> checked) {
            try {
                // The future has already finished, so this does not block. It serves to rethrow
                // the exception of a failed check, as there is no result to take.
                checked.waitForFinished();
            } catch (...) {
                showSnack(this, errorSentence(std::current_exception()));
                return;
            }
            confirmDialog(this, QStringLiteral("Restore this backup?"),
                          QStringLiteral("The shop's data and signatures will be replaced by those in %1. "
                                         "A backup of the current data is made first.")
                              .arg(QFileInfo(path).fileName()),
                          QStringLiteral("Restore"), true, [this, path](bool confirmed) {
                              if (confirmed)
                                  _restore(path);
                          });
        });
    });
}

void BackupCard::_restore(const QString& path)
{
    // The runner reloads every screen once the restore has ended, and shows a refusal.
    BackupService* service = &m_service;
    // The work captures the service and the path, not the card, so it does not need the card while
    // it runs; the closing note does.
    m_runner->runVoid([service, path] { return service->restore(path); },
                      [this] { showSnack(this, QStringLiteral("Backup restored.")); });
}

} // namespace tallimor
