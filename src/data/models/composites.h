#pragma once
// Records built by repositories and never stored.
#include "data/models/enums.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/models/payment.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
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
