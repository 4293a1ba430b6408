#include "app/startup.h"

#include "app/startup_error.h"
#include "app/tallimor_app.h"
#include "auth/supabase_client.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "data/backup_failed.h"
#include "data/database_error.h"
#include "data/error_sentence.h"
#include "data/restore_journal.h"

#include <QDebug>

#include <cxxabi.h>
#include <exception>
#include <optional>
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
    std::optional<ShopPaths> shop;
    try {
        // The account client first: it restores the session an earlier run left.
        if (!SupabaseClient::instance())
            SupabaseClient::initialize();
        shop = ShopPaths{databaseFilePath(), filesDirPath(), backupsDirPath()};
        // Before anything opens the shop: a restore cut short is finished first, so the
        // shop is never opened half restored, nor made anew where one was being restored.
        try {
            finishCutRestore(*shop);
        } catch (const BackupFailed& failed) {
            return std::make_unique<StartupError>(ShopFileFailure{*shop, QString::fromUtf8(failed.what()), QString(), true});
        }
        auto database = AppDatabase::open();
        return std::make_unique<TallimorApp>(std::move(database));
    } catch (const DatabaseError& error) {
        // The shop's file itself: the owner reads what is wrong and may restore a backup.
        if (!shop)
            return std::make_unique<StartupError>(errorSentence(std::current_exception()), describeType(typeid(error)));
        qWarning().noquote() << QStringLiteral("Opening %1 failed: SQLite %2: %3").arg(shop->database).arg(error.code()).arg(error.message());
        return std::make_unique<StartupError>(ShopFileFailure{*shop, openFailureSentence(error.code()),
                                                              QStringLiteral("Error code %1 (%2)").arg(error.code()).arg(describeType(typeid(error))),
                                                              isDamagedFile(error.code())});
    } catch (const std::exception& error) {
        return std::make_unique<StartupError>(QString::fromUtf8(error.what()),
                                              QStringLiteral("Exception type: ") + describeType(typeid(error)));
    } catch (...) {
        return std::make_unique<StartupError>(QStringLiteral("An unknown error occurred."), QString());
    }
}

} // namespace tallimor
