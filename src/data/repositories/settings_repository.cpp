#include "data/repositories/settings_repository.h"

#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/repository_support.h"
#include "data/transaction.h"

namespace tallimor {
namespace {
const QString kProfile = QStringLiteral("business_profile");
const QString kRowOne = QStringLiteral("id = 1");

QueryOptions profileRow()
{
    return repo::matching(kRowOne, {}, {}, 1);
}
} // namespace

BusinessProfile SettingsRepository::get() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    if (const auto row = repo::firstRow(m_db.query(kProfile, profileRow())))
        return BusinessProfile::fromMap(*row);
    // Every other column takes its table default; the record's defaults are what a
    // missing row means (its terms differ from the empty column default on purpose).
    m_db.insert(kProfile, {{QStringLiteral("id"), 1}});
    return BusinessProfile{};
}

void SettingsRepository::save(const BusinessProfile& profile) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Row values = profile.toMap();
    values.remove(QStringLiteral("id"));
    // The counter belongs to nextInvoiceNumber: a profile read before a reservation must
    // not wind it back, or the next invoice would repeat a number already given out.
    values.remove(QStringLiteral("next_invoice_number"));
    m_db.update(kProfile, values, kRowOne, {});
}

QString SettingsRepository::nextInvoiceNumber() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    Transaction txn(m_db);
    const auto row = repo::firstRow(txn.query(kProfile, profileRow()));
    if (!row)
        throw DatabaseError(QStringLiteral("The business profile row is missing."));
    const BusinessProfile profile = BusinessProfile::fromMap(*row);
    const qint64 number = profile.nextInvoiceNumber;
    txn.update(kProfile, {{QStringLiteral("next_invoice_number"), number + 1}}, kRowOne, {});
    txn.commit();
    return profile.invoicePrefix + QString::number(number);
}

} // namespace tallimor
