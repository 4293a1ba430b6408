#pragma once
#include "data/models/customer.h"
#include "data/models/enums.h"
#include "data/models/inventory_item.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
#include "data/models/sale.h"
#include "data/models/sale_item.h"
#include "data/models/signed_agreement.h"

#include <QDateTime>
#include <QString>

namespace tallimor {
class Executor;
}

// Rows written straight into the tables, without any repository, so each repository test
// can set up the rows that refer to (or are referred to by) its own. Every seed gets a
// fresh id and answers the record it stored.
namespace tallimor::test {

QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

Customer seedCustomer(Executor& db, const QString& name = QStringLiteral("Ada Lovelace"));
InventoryItem seedItem(Executor& db, const QString& name = QStringLiteral("Canopy tent"),
                       ItemStatus status = ItemStatus::available);
Rental seedRental(Executor& db, const QString& customerId, const QDateTime& dueDate = localTime(2025, 5, 4, 17),
                  RentalStatus status = RentalStatus::active);
RentalItem seedRentalLine(Executor& db, const QString& rentalId, const QString& itemId);
Sale seedSale(Executor& db, const QString& customerId);
SaleItem seedSaleLine(Executor& db, const QString& saleId, const QString& itemId);
SignedAgreement seedSignedAgreement(Executor& db, const QString& rentalId, const QString& customerId);

// An invoice row with the stored amounts and status given, and no lines or payments.
struct InvoiceSeed {
    qint64 totalCents = 0;
    qint64 paidCents = 0;
    InvoiceStatus status = InvoiceStatus::sent;
    QDateTime issueDate = localTime(2025, 5, 1);
    QDateTime dueDate = localTime(2025, 5, 15);
    InvoiceSource source = InvoiceSource::manual;
};
Invoice seedInvoice(Executor& db, const QString& customerId, const InvoiceSeed& seed = {});

qint64 countRows(Executor& db, const QString& table);

} // namespace tallimor::test
