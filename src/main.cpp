#include "app/command_line.h"
#include "app/run_note.h"
#include "app/desktop_identity.h"
#include "app/shop_instance.h"
#include "app/startup.h"
#include "app/startup_error.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "config.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // --help and --version answer before anything needs a display or the shop.
    if (const auto answered = tallimor::answerCommandLine(argc, argv))
        return *answered;
    tallimor::dates::avoidTimeZoneFileLookups();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    QApplication::setApplicationVersion(QString::fromLatin1(tallimor::config::kAppVersion));
    tallimor::applyDesktopIdentity();

    // One window per shop: a later start on the same shop brings the first window forward
    // and ends here, before anything opens the shop file.
    const auto shop = tallimor::ShopInstance::forStartupShop();
    if (const auto claim = shop->claim(); claim != tallimor::ShopInstance::Claim::Ours)
        return tallimor::ShopInstance::leave(claim);

    // After the claim: a later start on a running shop must not take its marker for a crash.
    const auto marker = tallimor::markThisRun(*shop);

    int exitCode = 0;
    // After a backup has been restored on the start-up error screen, the start-up runs
    // again in this process: the restored file is opened as on any start.
    bool startAgain = true;
    while (startAgain) {
        startAgain = false;
        const auto window = tallimor::startTallimor();
        if (auto* failed = qobject_cast<tallimor::StartupError*>(window.get())) {
            QObject::connect(failed, &tallimor::StartupError::startAgainRequested, failed, [&startAgain] {
                startAgain = true;
                QApplication::exit(0);
            });
        }
        shop->setWindow(window.get());
        window->show();
        exitCode = QApplication::exec();
    }
    tallimor::AppDatabase::closeShared();
    marker->removeAtCleanExit();
    return exitCode;
}
