#include "app/startup.h"

#include "app/startup_error.h"
#include "app/tallimor_app.h"
#include "auth/supabase_client.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "backups/backup_failed.h"
#include "data/database_error.h"
#include "data/error_sentence.h"
#include "backups/restore_journal.h"

#include <QDebug>

#include <exception>
#include <optional>

namespace tallimor {

std::unique_ptr<QWidget> startTallimor()
{
    std::optional<ShopPaths> shop;
    // The small line says which step failed, in the owner's words: the exception's C++ type
    // would tell the owner nothing.
    QString step = QStringLiteral("While connecting to your account.");
    try {
        // The account client first: it restores the session an earlier run left.
        if (!SupabaseClient::instance())
            SupabaseClient::initialize();
        step = QStringLiteral("While finding the shop's folder in your documents.");
        shop = ShopPaths{databaseFilePath(), filesDirPath(), backupsDirPath()};
        // Before anything opens the shop: a restore cut short is finished first, so the
        // shop is never opened half restored, nor made anew where one was being restored.
        step = QStringLiteral("While finishing a restore that was cut short.");
        try {
            finishCutRestore(*shop);
        } catch (const BackupFailed& failed) {
            return std::make_unique<StartupError>(ShopFileFailure{*shop, QString::fromUtf8(failed.what()), QString(), true});
        }
        step = QStringLiteral("While opening the shop's file.");
        auto database = AppDatabase::open();
        step = QStringLiteral("While opening the window.");
        return std::make_unique<TallimorApp>(std::move(database));
    } catch (const DatabaseError& error) {
        // The shop's file itself: the owner reads what is wrong and may restore a backup.
        if (!shop)
            return std::make_unique<StartupError>(errorSentence(std::current_exception()), step);
        qWarning().noquote() << QStringLiteral("Opening %1 failed: SQLite %2: %3").arg(shop->database).arg(error.code()).arg(error.message());
        return std::make_unique<StartupError>(ShopFileFailure{*shop, openFailureSentence(error.code(), shop->database),
                                                              QStringLiteral("%1 Error code %2.").arg(step).arg(error.code()),
                                                              isDamagedFile(error.code())});
    } catch (const std::exception& error) {
        return std::make_unique<StartupError>(QString::fromUtf8(error.what()), step);
    } catch (...) {
        return std::make_unique<StartupError>(QStringLiteral("An unknown error occurred."), step);
    }
}

} // namespace tallimor
