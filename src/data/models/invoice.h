#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of invoices. Screens and documents show `deriveStatus()`, never the stored status:
// nothing recomputes an invoice as time passes.
struct Invoice {
    QString id;
    QString number;
    QString customerId;
    InvoiceSource source = InvoiceSource::manual;
    std::optional<QString> sourceId;
    InvoiceStatus status = InvoiceStatus::draft;
    LocalDateTime issueDate;
    LocalDateTime dueDate;
    qint64 subtotalCents = 0;
    qint64 discountCents = 0;
    qint64 taxCents = 0;
    qint64 feesCents = 0;
    qint64 totalCents = 0;
    qint64 paidCents = 0;
    QString notes;
    LocalDateTime createdAt;

    struct Changes {
        std::optional<InvoiceStatus> status;
        std::optional<qint64> subtotalCents;
        std::optional<qint64> taxCents;
        std::optional<qint64> feesCents;
        std::optional<qint64> totalCents;
        std::optional<qint64> paidCents;
    };

    // Its columns, each described once (invoice.cpp).
    static const RecordTable<Invoice>& table();
    static Invoice fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Invoice fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;
    Invoice copyWith(const Changes& changes) const;

    // The status to show: refunded stays; paid in full; anything paid; past the due day
    // with something to pay; otherwise draft or sent.
    InvoiceStatus deriveStatus() const;
    // What is still owed, never below zero; nothing once refunded.
    qint64 balanceCents() const;

    bool operator==(const Invoice&) const = default;
};

} // namespace tallimor
