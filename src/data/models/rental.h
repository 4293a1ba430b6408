#pragma once
#include "data/executor.h"
#include "data/models/enums.h"

#include "core/local_date_time.h"
#include <optional>
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of rentals. Overdue and due-soon are not stored: they follow from the due date
// of an active rental and the clock.
struct Rental {
    QString id;
    QString customerId;
    std::optional<QString> invoiceId;
    RentalStatus status = RentalStatus::active;
    LocalDateTime startDate;
    LocalDateTime dueDate;
    std::optional<LocalDateTime> returnedAt;
    qint64 depositCents = 0;
    qint64 depositRefundedCents = 0;
    QString conditionOut;
    QString conditionIn;
    QString notes;
    LocalDateTime createdAt;

    // Its columns, each described once (rental.cpp).
    static const RecordTable<Rental>& table();
    static Rental fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static Rental fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;
    // The four fields a completed return changes.
    Rental copyWith(RentalStatus newStatus, const std::optional<QDateTime>& newReturnedAt,
                    qint64 newDepositRefundedCents, const QString& newConditionIn) const;

    // Active and past 23:59:59 of the due day.
    bool isOverdue() const;
    // Whole calendar days from today to the due day (negative once it has passed).
    int daysUntilDue() const;
    // Active and due on the calendar day of `day`.
    bool isDueOn(const QDateTime& day) const;

    bool operator==(const Rental&) const = default;
};

} // namespace tallimor
