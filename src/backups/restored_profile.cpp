#include "backups/restored_profile.h"

#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/settings_repository.h"

#include <QDebug>

#include <algorithm>

namespace tallimor {

void keepBusinessProfile(AppDatabase& shop, const QString& stagedPath)
{
    BusinessProfile current;
    try {
        current = SettingsRepository(shop).get();
    } catch (const DatabaseError& error) {
        // A damaged shop may not give its profile; the restore is what repairs it.
        qWarning().noquote() << QStringLiteral("Restore: the shop's business profile cannot be read: %1").arg(error.message());
        return;
    }
    auto copy = AppDatabase::openAt(stagedPath, AppDatabase::Mode::Inline);
    const SettingsRepository restored(*copy);
    const qint64 counter = std::max(restored.get().nextInvoiceNumber, current.nextInvoiceNumber);
    restored.save(current);
    copy->execute(QStringLiteral("UPDATE business_profile SET next_invoice_number = ? WHERE id = 1"), {counter});
    // Back to one file with no log beside it, as the prepared copy was.
    copy->rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

} // namespace tallimor
