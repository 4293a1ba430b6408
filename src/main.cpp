#include "app/startup.h"
#include "core/dates.h"
#include "data/app_database.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    tallimor::dates::avoidTimeZoneFileLookups();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));

    int exitCode = 0;
    {
        const auto window = tallimor::startTallimor();
        window->show();
        exitCode = QApplication::exec();
    }
    tallimor::AppDatabase::closeShared();
    return exitCode;
}
