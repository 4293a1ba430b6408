#pragma once
#include "data/models/business_profile.h"

namespace tallimor {

class AppDatabase;

// The single business_profile row and the invoice number counter kept in it.
class SettingsRepository {
public:
    explicit SettingsRepository(AppDatabase& database) : m_db(database) {}

    // Creates the row when it is missing and then answers the default profile.
    BusinessProfile get() const;
    // Writes every field of the existing row except the invoice counter, which only
    // nextInvoiceNumber moves; a missing row is not created.
    void save(const BusinessProfile& profile) const;
    // Reserves the next number in a transaction of its own: call it before, never inside,
    // the caller's transaction. A number is never given out twice, even after a failure.
    QString nextInvoiceNumber() const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor
