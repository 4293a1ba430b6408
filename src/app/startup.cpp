#include "app/startup.h"

#include "app/startup_error.h"
#include "app/tallimor_app.h"
#include "auth/supabase_client.h"
#include "data/app_database.h"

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

} // namespace

std::unique_ptr<QWidget> startTallimor()
{
    try {
        // The account client first: it restores the session an earlier run left.
        if (!SupabaseClient::instance())
            SupabaseClient::initialize();
        auto database = AppDatabase::open();
        return std::make_unique<TallimorApp>(std::move(database));
    } catch (const std::exception& error) {
        return std::make_unique<StartupError>(QString::fromUtf8(error.what()),
                                              QStringLiteral("Exception type: ") + describeType(typeid(error)));
    } catch (...) {
        return std::make_unique<StartupError>(QStringLiteral("An unknown error occurred."), QString());
    }
}

} // namespace tallimor
