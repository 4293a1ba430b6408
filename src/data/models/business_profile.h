#pragma once
#include "data/executor.h"

#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// The one row of business_profile (id 1). The default values are what a missing row
// reads as; note the default terms differ from the column's empty default.
struct BusinessProfile {
    qint64 id = 1;
    QString businessName;
    QString ownerName;
    QString email;
    QString phone;
    QString address;
    qint64 taxRateBps = 0;
    QString invoicePrefix = QStringLiteral("INV-");
    qint64 nextInvoiceNumber = 1001;
    QString invoiceTerms = QStringLiteral("Payment due on receipt.");
    bool onboardingComplete = false;

    // Everything but id and nextInvoiceNumber, which a copy always keeps.
    struct Changes {
        std::optional<QString> businessName;
        std::optional<QString> ownerName;
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<QString> address;
        std::optional<qint64> taxRateBps;
        std::optional<QString> invoicePrefix;
        std::optional<QString> invoiceTerms;
        std::optional<bool> onboardingComplete;
    };

    // Its columns, each described once (business_profile.cpp).
    static const RecordTable<BusinessProfile>& table();
    static BusinessProfile fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static BusinessProfile fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;
    BusinessProfile copyWith(const Changes& changes) const;

    bool operator==(const BusinessProfile&) const = default;
};

} // namespace tallimor
