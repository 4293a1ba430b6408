#include "app/startup.h"

#include "app/startup_error.h"
#include "data/app_database.h"

#include <QMainWindow>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace tallimor {
namespace {

// C++ unwinds before the handler runs, so the technical detail is the exception's type.
QString describeType(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

std::unique_ptr<QWidget> buildApplication(std::shared_ptr<AppDatabase> database)
{
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("mainWindow"));
    window->setWindowTitle(QStringLiteral("Tallimor"));
    window->setProperty("databasePath", database->path());
    window->resize(1200, 800);
    return window;
}

} // namespace

std::unique_ptr<QWidget> startTallimor()
{
    try {
        auto database = AppDatabase::open();
        return buildApplication(std::move(database));
    } catch (const std::exception& error) {
        return std::make_unique<StartupError>(QString::fromUtf8(error.what()),
                                              QStringLiteral("Exception type: ") + describeType(typeid(error)));
    } catch (...) {
        return std::make_unique<StartupError>(QStringLiteral("An unknown error occurred."), QString());
    }
}

} // namespace tallimor
