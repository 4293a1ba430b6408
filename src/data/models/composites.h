#pragma once
// Records built by repositories and never stored.
#include "data/models/availability.h"
#include "data/models/enums.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/models/payment.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
#include "data/models/reservation.h"
#include "data/models/reservation_item.h"
#include "data/models/sale.h"
#include "data/models/sale_item.h"

#include <QMap>
#include <optional>

namespace tallimor {

struct RentalWithDetails {
    Rental rental;
    QList<RentalItem> items;
    QString customerName; // "Unknown" when the customer row or its name is missing
    std::optional<Invoice> invoice;
};

// A reservation with what its screens show. While it is reserved, `availability` has one
// entry per item of its lines, in line order, for its days without its own hold (an item no
// longer on file has none); once picked up or cancelled it is empty.
struct ReservationWithDetails {
    Reservation reservation;
    QList<ReservationItem> items;
    QString customerName; // "Unknown" when the customer row or its name is missing
    QList<ItemAvailability> availability;
    std::optional<LocalDateTime> pickedUpAt; // the start of the rental made at pickup

    // The entry for one line's item, if it is still on file.
    std::optional<ItemAvailability> availabilityOf(const QString& itemId) const
    {
        for (const ItemAvailability& a : availability) {
            if (a.itemId == itemId)
                return a;
        }
        return std::nullopt;
    }
};

struct SaleWithDetails {
    Sale sale;
    QList<SaleItem> items;
    QString customerName; // "Unknown" when the customer row or its name is missing
    std::optional<Invoice> invoice;
};

struct InvoiceBundle {
    QList<InvoiceLine> lines;
    QList<Payment> payments;
};

// An active rental on the dashboard's alert lists, with its customer's name read in the
// same statement.
struct RentalAlert {
    Rental rental;
    QString customerName; // "Customer" when the customer row is missing

    bool operator==(const RentalAlert&) const = default;
};

struct DashboardSnapshot {
    qint64 totalItems = 0;
    QMap<ItemStatus, qint64> countsByStatus;
    QList<RentalAlert> dueToday; // in the order read
    QList<RentalAlert> overdue;  // earliest due date first
    qint64 unpaidCents = 0;

    qint64 available() const { return countsByStatus.value(ItemStatus::available, 0); }
    qint64 rented() const { return countsByStatus.value(ItemStatus::rented, 0); }
    qint64 forSale() const { return countsByStatus.value(ItemStatus::forSale, 0); }
    qint64 unavailable() const { return countsByStatus.value(ItemStatus::unavailable, 0); }

    bool operator==(const DashboardSnapshot&) const = default;
};

} // namespace tallimor
