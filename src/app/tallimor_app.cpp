/*
 * Puts the main window together: the provider container first, then the router that reads from it,
 * then the router's view as the central widget. From there events drive the work: the first show
 * queues the update check, and each return to the foreground starts a backup attempt and an
 * account refresh. These jobs do not hold up the window; a failed backup is shown in a snack bar,
 * while a failed update check stays silent.
 */
#include "app/tallimor_app.h"

#include "app/app_routes.h"
#include "app/session_routes.h"
#include "navigation/router.h"
#include "core/update_check.h"
#include "data/error_sentence.h"
#include "providers/finished_future.h"
#include "backups/backup_service.h"
#include "registry/providers.h"
#include "registry/provider_container.h"
#include "providers/when_finished.h"
#include "widgets/app_theme.h"
#include "widgets/external_link.h"
#include "widgets/snack_bar.h"
#include "widgets/update_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>

namespace tallimor {

// An empty updateCheck falls back to checkForUpdate().
TallimorApp::TallimorApp(std::shared_ptr<AppDatabase> database, UpdateCheck updateCheck, QWidget* parent)
    : QMainWindow(parent),
      m_container(std::make_unique<ProviderContainer>(std::move(database))),
      m_updateCheck(updateCheck ? std::move(updateCheck) : UpdateCheck([] { return checkForUpdate(); }))
{
    setObjectName(QStringLiteral("tallimorApp"));
    setWindowTitle(QStringLiteral("Tallimor"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::instance().followSystem(*app);

    m_router = new Router(routeTableOf(appRoutes(), *m_container), sessionStatusReader(*m_container),
                          sessionSignal(*m_container), this);
    setCentralWidget(m_router->view());
    resize(1200, 800);

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TallimorApp::handleApplicationStateChanged);
    backUpIfDue();
}

// Left to itself, the order would be the reverse: members such as the container are destroyed
// before the QWidget base class deletes its children.
TallimorApp::~TallimorApp()
{
    // Pages go before the providers they watch.
    delete takeCentralWidget();
}

void TallimorApp::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown.
    if (m_updateCheckScheduled)
        return;
    m_updateCheckScheduled = true;
    // Once per run, right after the first frame; whatever the session does meanwhile.
    QMetaObject::invokeMethod(this, &TallimorApp::promptIfUpdateAvailable, Qt::QueuedConnection);
}

// Several inactive states in a row count as one absence: the flag is set again without effect, and
// the next activation clears it and does the work once.
void TallimorApp::handleApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        m_wasInBackground = true;
        return;
    }
    if (!m_wasInBackground)
        return; // the first activation at start is not a return to the foreground
    m_wasInBackground = false;
    backUpIfDue();
    m_container->providers().authControllerProvider.get()->refresh();
}

void TallimorApp::backUpIfDue()
{
    // The data is local: a backups folder that cannot be written is said, and the program goes on.
    whenFinished(m_container->providers().backupServiceProvider.get()->backUpIfDue(), this,
                 [this](QFuture<std::optional<BackupEntry>> done) {
                     try {
                         // Called only because it throws when the backup failed; the entry itself
                         // is not used.
                         takeValue(done);
                     } catch (...) {
                         showSnack(this, errorSentence(std::current_exception()));
                     }
                 });
}

void TallimorApp::promptIfUpdateAvailable()
{
    whenFinished(m_updateCheck(), this, [this](QFuture<std::optional<AppUpdate>> done) {
        std::optional<AppUpdate> update;
        try {
            update = done.result();
        } catch (...) {
            return; // a failed check means no update
        }
        if (!update)
            return;
        // Copied, since the dialog's answer may come after update is gone; the window is guarded
        // for the same reason.
        const QString url = update->url;
        showUpdateDialog(this, *update, [window = QPointer<TallimorApp>(this), url](bool updateNow) {
            if (updateNow && window)
                openExternalUrl(window, url);
        });
    });
}

} // namespace tallimor
