#pragma once
#include "data/executor.h"

#include "core/local_date_time.h"
#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of signed_agreements: an agreement filled for a rental, with its own copy of the
// text and of the template's name and version, and later its signature.
struct SignedAgreement {
    QString id;
    QString rentalId;
    QString customerId;
    QString templateId;
    QString templateName;
    qint64 templateVersion = 1;
    QString filledBody;
    QString signerName;
    QString signaturePngPath;
    std::optional<LocalDateTime> signedAt;
    LocalDateTime createdAt;

    // Its columns, each described once (signed_agreement.cpp).
    static const RecordTable<SignedAgreement>& table();
    static SignedAgreement fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static SignedAgreement fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    // Signed only with both a signing time and a signature image.
    bool isSigned() const { return signedAt.has_value() && !signaturePngPath.isEmpty(); }

    bool operator==(const SignedAgreement&) const = default;
};

} // namespace tallimor
