/*
 * Builds the window shown when start-up fails. Both constructors go through build(), which lays
 * out the message and the detail in a scroll area and hands back the column still open at its
 * lower end; one closes it with a stretch, the other adds the backup buttons, a status line and a
 * progress bar. restoreNewest() copies on a pool thread and reports back to the UI thread, where
 * success swaps the restore button for the one that asks for a new start. The status line and
 * buttons exist only after addBackupActions(), so the methods that use them are reached only from
 * those buttons.
 */
#include "app/startup_error.h"

#include "core/clock.h"
#include "backups/backup_restore.h"
#include "data/error_sentence.h"
#include "providers/pool_task.h"
#include "providers/when_finished.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// The name becomes the object name, by which the label can be found later. The caller puts the
// label into a layout, which gives it a parent and so an owner.
QLabel* centredLabel(const QString& text, const char* name)
{
    auto* label = makeLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Lets the owner copy a path or an error code out of the message.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

StartupError::StartupError(const QString& error, const QString& stackTrace, QWidget* parent)
    : QWidget(parent)
{
    // Matches the stretch that build() put on top; the two together keep the content in the
    // middle.
    build(error, stackTrace)->addStretch();
}

StartupError::StartupError(const ShopFileFailure& failure, QWidget* parent)
    : QWidget(parent), m_paths(failure.paths)
{
    // One arg() call takes both values: with two chained calls, a "%2" inside the shop's path
    // would be replaced by the sentence as well.
    const QString error = QStringLiteral("Tallimor could not open the shop's file %1. %2")
                              .arg(QDir::toNativeSeparators(failure.paths.database), failure.sentence);
    addBackupActions(build(error, failure.detail));
    // Only after addBackupActions(), which makes the button and gives it a parent:
    // setVisible(true) on a widget without one would open it as a window of its own. An undamaged
    // file leaves just the folder button.
    m_restore->setVisible(failure.damaged);
}

// The returned column starts with a stretch and has none at its end, so the caller must finish it.
// A long error scrolls instead of forcing the window to grow.
QVBoxLayout* StartupError::build(const QString& error, const QString& stackTrace)
{
    setObjectName(QStringLiteral("startupError"));
    setWindowTitle(QStringLiteral("Tallimor"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();

    auto* icon = makeLabel();
    icon->setObjectName(QStringLiteral("startupErrorIcon"));
    icon->setPixmap(icons::pixmap(QStringLiteral("error_outline"), 48, QColor(0xD3, 0x2F, 0x2F)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);

    auto* headline = makeLabel(QStringLiteral("Tallimor could not start."));
    headline->setObjectName(QStringLiteral("startupErrorHeadline"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);

    column->addWidget(centredLabel(error, "startupErrorMessage"));

    auto* trace = centredLabel(stackTrace, "startupErrorTrace");
    QFont small = trace->font();
    small.setPixelSize(11);
    trace->setFont(small);
    column->addWidget(trace);

    auto* scroll = new QScrollArea;
    // The content follows the width of the window; the labels wrap to it and the stretches get the
    // spare height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(640, 420);
    return column;
}

// Expects the open column from build() and closes it. The status, the progress bar and the start
// button stay hidden, taking no room, until a restore needs them.
void StartupError::addBackupActions(QVBoxLayout* column)
{
    m_status = centredLabel(QString(), "startupRestoreStatus");
    m_status->hide();
    column->addWidget(m_status);
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("startupRestoreProgress"));
    // Thousandths, the same scale restoreNewest() computes its values in.
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    progress->hide();
    column->addWidget(progress);

    auto* row = new QHBoxLayout;
    row->addStretch();
    m_restore = new QPushButton(QStringLiteral("Restore the newest backup"));
    m_restore->setObjectName(QStringLiteral("startupRestore"));
    m_openFolder = new QPushButton(QStringLiteral("Open the backups folder"));
    m_openFolder->setObjectName(QStringLiteral("startupOpenBackups"));
    m_startAgain = new QPushButton(QStringLiteral("Start Tallimor"));
    m_startAgain->setObjectName(QStringLiteral("startupStartAgain"));
    m_startAgain->hide();
    for (QPushButton* button : {m_restore, m_openFolder, m_startAgain})
        row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();

    connect(m_restore, &QPushButton::clicked, this, &StartupError::restoreNewest);
    connect(m_openFolder, &QPushButton::clicked, this, &StartupError::openBackupsFolder);
    // Signal to signal: this window only asks for the new start, and whoever holds it has to carry
    // it out.
    connect(m_startAgain, &QPushButton::clicked, this, &StartupError::startAgainRequested);
}

// An empty text hides the line, so no gap is left in the column.
void StartupError::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void StartupError::restoreNewest()
{
    // A second click would start another restore over the same files. Only a failure enables the
    // button again; success hides it.
    m_restore->setEnabled(false);
    auto* progress = findChild<QProgressBar*>(QStringLiteral("startupRestoreProgress"));
    progress->setValue(0);
    progress->show();
    setStatus(QStringLiteral("Restoring the newest backup…"));
    // The window may be closed while the copy runs; the guarded pointer then turns null, and late
    // progress is dropped.
    const QPointer<QProgressBar> bar(progress);
    // Copying a large shop takes seconds: off the UI thread, with its progress posted back.
    auto restored = runOnPool(*QThreadPool::globalInstance(), [paths = m_paths, bar] {
        return restoreNewestGoodBackup(paths, Clock::now(), [bar](int copied, int total) {
            // 3 of 8 gives 375, and a total of 0 counts as complete instead of dividing by zero.
            // The 1000.0 makes it floating-point arithmetic, so a large count cannot overflow an
            // int.
            const int value = total > 0 ? int(1000.0 * copied / total) : 1000;
            QMetaObject::invokeMethod(qApp, [bar, value] {
                if (bar)
                    bar->setValue(value);
            }, Qt::QueuedConnection);
        });
    });
    whenFinished(restored, this, [this, progress](QFuture<StartupRestore> done) {
        progress->hide();
        try {
            // An exception thrown on the pool thread comes out again here and ends in the catch
            // below.
            const StartupRestore result = done.result();
            const QString when = locale().toString(result.backup.takenAt, QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
            QString text = QStringLiteral("The backup of %1 has been restored.").arg(when);
            if (!result.damagedKeptAs.isEmpty())
                text += QStringLiteral(" The damaged file was kept as %1.").arg(QDir::toNativeSeparators(result.damagedKeptAs));
            if (!result.filesKeptAs.isEmpty())
                text += QStringLiteral(" The signature images it had were kept in %1.").arg(QDir::toNativeSeparators(result.filesKeptAs));
            setStatus(text);
            m_restore->hide();
            m_startAgain->show();
            m_startAgain->setFocus();
        } catch (...) {
            // The button comes back with the reason beside it, so the owner can try again.
            setStatus(errorSentence(std::current_exception()));
            m_restore->setEnabled(true);
        }
    });
}

void StartupError::openBackupsFolder()
{
    // Before the first backup there may be no folder to show; mkpath() leaves an existing one as
    // it is.
    QDir().mkpath(m_paths.backups);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_paths.backups)))
        setStatus(QStringLiteral("The backups folder could not be opened. It is %1.").arg(QDir::toNativeSeparators(m_paths.backups)));
}

} // namespace tallimor
