// Pictures of every route of the program on a freshly built demo shop, light and dark, wide,
// narrow and full HD, the dialogs and sheets over the pages that open them, written as PNG files, and (when no route is named) the shop's documents as the
// program makes them, as PDF beside a picture of each one's first page:
//     tallimor_screens [--route PATTERN]... <output folder>
// Each route is shown as a go to its location and once more pushed from the dashboard, so
// the pages above the shell show their back button. The session routes (splash, login,
// offline) are shown under the session that shows them. The account is the demo shop's
// owner, signed in without any service, so nothing reaches the network.
//
// Also a check: the exit code is 1 when a route fails to build, a page shows an error or
// never settles, or a picture cannot be written.
#include "app/app_routes.h"
#include "auth/auth_controller.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/models/business_profile.h"
#include "data/repositories/settings_repository.h"
#include "demo_account.h"
#include "dialog_shots.h"
#include "document_shots.h"
#include "navigation/router.h"
#include "page_check.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "route_shots.h"
#include "shop/demo_shop_file.h"
#include "widgets/app_theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

using namespace tallimor;
using namespace std::chrono_literals;

namespace {

constexpr auto kSettleLimit = 30s; // per page and size; pages normally settle in milliseconds

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{1280, 800}, {600, 900}, {1920, 1080}};

// Points HOME and the XDG folders at `home`, before the application reads any of them, so
// nothing of the user's is read or written; the documents folder is "<home>/Documents".
QString isolateHome(const QString& home)
{
    const QByteArray root = home.toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString documents = home + QStringLiteral("/Documents");
    for (const QString& folder : {QStringLiteral("/config"), QStringLiteral("/runtime"), QStringLiteral("/Documents")})
        QDir().mkpath(home + folder);
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile dirs(home + QStringLiteral("/config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    return documents;
}

// A window holding a router over the program's screens, whose session is whatever `status`
// says at each navigation.
struct Stage {
    Stage(ProviderContainer& container, const SessionStatus& status)
        : router(new Router(routeTableOf(appRoutes(), container), [&status] { return status; }, nullptr)),
          window(std::make_unique<QWidget>())
    {
        window->setObjectName(QStringLiteral("tallimorApp"));
        window->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(router->view());
        window->resize(kSizes[0].width, kSizes[0].height);
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> window; // goes first: its pages before the router
};

class Photographer {
public:
    Photographer(QDir out, ProviderContainer& container) : m_out(std::move(out)), m_container(container) {}

    void shootAll(QApplication& app, const QList<screens::Shot>& shots, const QList<screens::DialogShot>& dialogs)
    {
        for (const bool dark : {false, true}) {
            AppTheme::instance().apply(app, dark ? Brightness::Dark : Brightness::Light);
            // Pages take some colours when they are built: each theme gets its own.
            m_stage = std::make_unique<Stage>(m_container, m_status);
            for (const screens::Shot& shot : shots) {
                shoot(shot, false, dark);
                if (shot.session == SessionStatus::signedIn)
                    shoot(shot, true, dark);
            }
            for (const screens::DialogShot& dialog : dialogs)
                shootDialog(dialog, dark);
            m_stage.reset();
        }
    }

    int written() const { return m_written; }
    QStringList problems() const { return m_problems; }

private:
    void shoot(const screens::Shot& shot, bool pushed, bool dark)
    {
        const QString what = shot.pattern + (pushed ? QStringLiteral(" (pushed)") : QString());
        m_status = shot.session;
        try {
            if (shot.session == SessionStatus::signedIn)
                m_stage->router->go(QStringLiteral("/dashboard"));
            const bool shown = pushed ? m_stage->router->push(shot.location) : m_stage->router->go(shot.location);
            if (!shown || m_stage->router->currentLocation() != shot.location) {
                problem(QStringLiteral("%1: the router shows %2 instead").arg(what, m_stage->router->currentLocation()));
                return;
            }
        } catch (const std::exception& error) {
            problem(QStringLiteral("%1: the page failed to build: %2").arg(what, QString::fromUtf8(error.what())));
            // A navigation cut short by an exception leaves the router half way: start afresh.
            m_status = SessionStatus::signedIn;
            m_stage.reset();
            m_stage = std::make_unique<Stage>(m_container, m_status);
            return;
        }
        // The splash screen is a progress indicator: there only the database has to settle.
        const bool progressCounts = shot.session != SessionStatus::loading;
        for (const Size& size : kSizes) {
            m_stage->window->resize(size.width, size.height);
            if (!screens::waitUntilSettled(m_stage->window.get(), m_container.appDatabase(), progressCounts, kSettleLimit))
                problem(QStringLiteral("%1: still loading after %2 s").arg(what).arg(kSettleLimit.count()));
            for (const QString& error : screens::shownErrors(m_stage->window.get()))
                problem(QStringLiteral("%1: shows the error \"%2\"").arg(what, error));
            const QString file = m_out.filePath(screens::fileName(shot.stem, pushed, dark, size.width, size.height));
            if (!m_stage->window->grab().save(file)) {
                problem(QStringLiteral("cannot write %1").arg(file));
                continue;
            }
            QTextStream(stdout) << QDir::toNativeSeparators(file) << "\n";
            ++m_written;
        }
    }

    // The page afresh at each size, then the dialog over it.
    void shootDialog(const screens::DialogShot& dialog, bool dark)
    {
        m_status = SessionStatus::signedIn;
        for (const Size& size : kSizes) {
            m_stage->window->resize(size.width, size.height);
            m_stage->router->go(QStringLiteral("/dashboard"));
            if (!m_stage->router->push(dialog.location)) {
                problem(QStringLiteral("%1: %2 does not show").arg(dialog.stem, dialog.location));
                return;
            }
            if (!screens::waitUntilSettled(m_stage->window.get(), m_container.appDatabase(), true, kSettleLimit))
                problem(QStringLiteral("%1: the page is still loading").arg(dialog.stem));
            const bool shown = screens::openDialog(m_stage->window.get(), dialog, 5000)
                               && screens::waitUntilSettled(m_stage->window.get(), m_container.appDatabase(), false,
                                                            kSettleLimit);
            if (!shown) {
                problem(QStringLiteral("%1: nothing came up").arg(dialog.stem));
                screens::closeDialogs(m_stage->window.get());
                continue;
            }
            const QString file = m_out.filePath(screens::fileName(dialog.stem, false, dark, size.width, size.height));
            const bool saved = m_stage->window->grab().save(file);
            screens::closeDialogs(m_stage->window.get());
            if (!saved) {
                problem(QStringLiteral("cannot write %1").arg(file));
                continue;
            }
            QTextStream(stdout) << QDir::toNativeSeparators(file) << "\n";
            ++m_written;
        }
    }

    void problem(const QString& text)
    {
        if (!m_problems.contains(text))
            m_problems << text;
    }

    QDir m_out;
    ProviderContainer& m_container;
    SessionStatus m_status = SessionStatus::signedIn;
    std::unique_ptr<Stage> m_stage;
    QStringList m_problems;
    int m_written = 0;
};

// The offscreen platform says so for every window that is resized; nothing to act on.
QtMessageHandler g_defaultHandler = nullptr;
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("does not support propagateSizeHints")))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
}

// The session of every picture: the demo shop's owner, signed in by a service that never
// reaches the network. The session routes still show under the session each needs, which
// the router is told separately.
void signInDemoOwner(ProviderContainer& container)
{
    const std::shared_ptr<SettingsRepository> settings = container.providers().settingsRepoProvider.get();
    QFuture<BusinessProfile> profile = container.appDatabase().run([settings](AppDatabase&) { return settings->get(); });
    container.providers().authServiceProvider.overrideWith(std::make_shared<screens::DemoAuthService>(profile.result()));
    AuthController& controller = *container.providers().authControllerProvider.get();
    const QDeadlineTimer deadline(kSettleLimit);
    while (controller.state().isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home; // removed at the end, with the demo shop in it
    if (!home.isValid()) {
        QTextStream(stderr) << "cannot create a temporary folder\n";
        return 1;
    }
    const QString documents = isolateHome(home.path());
    g_defaultHandler = qInstallMessageHandler(quietOffscreenNotes);
    dates::avoidTimeZoneFileLookups();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    Q_INIT_RESOURCE(assets);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pictures of every route of Tallimor on the demo shop."));
    parser.addHelpOption();
    const QCommandLineOption routeOption(QStringLiteral("route"), QStringLiteral("Only this route pattern (repeatable)."),
                                         QStringLiteral("pattern"));
    parser.addOption(routeOption);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the PNG files go."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    const QDir out(parser.positionalArguments().first());
    if (!QDir().mkpath(out.absolutePath())) {
        QTextStream(stderr) << "cannot create " << out.absolutePath() << "\n";
        return 1;
    }

    std::optional<shop::DemoShowcase> showcase;
    try {
        showcase = shop::writeDemoShop(documents, true);
    } catch (const shop::DemoShopError& error) {
        QTextStream(stderr) << error.what() << "\n";
        return 1;
    }
    if (!showcase) {
        QTextStream(stderr) << "the demo shop was not built\n";
        return 1;
    }
    const QHash<QString, QString> idsByArea{
        {QStringLiteral("inventory"), showcase->itemId},  {QStringLiteral("customers"), showcase->customerId},
        {QStringLiteral("rentals"), showcase->rentalId},  {QStringLiteral("sales"), showcase->saleId},
        {QStringLiteral("invoices"), showcase->invoiceId},
        {QStringLiteral("rentals/reservations"), showcase->reservationId},
    };

    QStringList problems;
    int written = 0;
    try {
        const std::shared_ptr<AppDatabase> database = AppDatabase::openAt(shop::demoDatabasePath(documents));
        ProviderContainer container(database);
        signInDemoOwner(container);

        const RouteTable table = routeTableOf(appRoutes(), container);
        std::vector<Route> routes = table.routes();
        if (parser.isSet(routeOption)) {
            const QStringList wanted = parser.values(routeOption);
            std::erase_if(routes, [&wanted](const Route& route) { return !wanted.contains(route.pattern); });
            if (routes.empty())
                problems << QStringLiteral("no route of the table matches %1").arg(wanted.join(QStringLiteral(", ")));
        }
        QStringList planning;
        const QHash<QString, QList<screens::ExtraRecord>> extras{
            {QStringLiteral("/rentals/:id"),
             {{QStringLiteral("due-today"), showcase->rentalDueTodayId},
              {QStringLiteral("on-time"), showcase->rentalOnTimeId},
              {QStringLiteral("returned"), showcase->rentalReturnedId},
              {QStringLiteral("cancelled"), showcase->rentalCancelledId}}},
            // The main rental's agreement is signed.
            {QStringLiteral("/rentals/:id/agreement"), {{QStringLiteral("unsigned"), showcase->rentalUnsignedAgreementId}}},
            {QStringLiteral("/rentals/reservations/:id"),
             {{QStringLiteral("pickup-today"), showcase->reservationPickupTodayId},
              {QStringLiteral("late"), showcase->reservationLateId},
              {QStringLiteral("missed"), showcase->reservationMissedId},
              {QStringLiteral("overbooked"), showcase->reservationOverbookedId},
              {QStringLiteral("picked-up"), showcase->reservationPickedUpId},
              {QStringLiteral("cancelled"), showcase->reservationCancelledId}}},
        };
        const QList<screens::Shot> shots = screens::plannedShots(routes, idsByArea, planning)
            + screens::extraShots(routes, extras, planning);
        problems << planning;
        Photographer photographer(out, container);
        // The dialogs come with the whole set, as the documents do.
        const QList<screens::DialogShot> dialogs =
            parser.isSet(routeOption) ? QList<screens::DialogShot>() : screens::plannedDialogShots(idsByArea);
        photographer.shootAll(app, shots, dialogs);
        written = photographer.written();
        problems << photographer.problems();
        if (!parser.isSet(routeOption)) {
            const QStringList documents = screens::writeDocumentShots(*database, showcase->rentalId, out, problems);
            for (const QString& file : documents) {
                QTextStream(stdout) << QDir::toNativeSeparators(file) << "\n";
                if (file.endsWith(QStringLiteral(".png")))
                    ++written;
            }
        }
    } catch (const std::exception& error) {
        QTextStream(stderr) << error.what() << "\n";
        return 1;
    }

    QTextStream(stdout) << written << " pictures in " << QDir::toNativeSeparators(out.absolutePath()) << "\n";
    if (problems.isEmpty())
        return 0;
    QTextStream err(stderr);
    for (const QString& problem : problems)
        err << "problem: " << problem << "\n";
    return 1;
}
