/*
 * Writes records for repository tests by filling a model, storing its toMap() with a plain insert
 * and returning that same model, so the caller holds exactly the values that went into the row.
 * Nothing here looks up or creates the row an id refers to: the caller seeds the customer or item
 * first and passes its id on to the rental, sale, line or invoice. Fixed local times stand in for
 * the clock, which keeps the stored dates the same from run to run.
 */
#include "support/repository_fixtures.h"

#include "data/executor.h"
#include "data/ids.h"

namespace tallimor::test {
namespace {
QDateTime created()
{
    // Rows seeded in one test share this creation time, so sorting by it alone cannot tell them
    // apart. It lies before the default due and issue dates, which are in May 2025.
    return localTime(2025, 4, 1, 8);
}
} // namespace

QDateTime localTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::LocalTime);
}

Customer seedCustomer(Executor& db, const QString& name)
{
    Customer c;
    c.id = newId();
    c.name = name;
    c.createdAt = created();
    db.insert(QStringLiteral("customers"), c.toMap());
    return c;
}

InventoryItem seedItem(Executor& db, const QString& name, ItemStatus status)
{
    InventoryItem item;
    item.id = newId();
    item.name = name;
    item.status = status;
    item.createdAt = created();
    item.updatedAt = created();
    db.insert(QStringLiteral("inventory_items"), item.toMap());
    return item;
}

Rental seedRental(Executor& db, const QString& customerId, const QDateTime& dueDate, RentalStatus status)
{
    Rental rental;
    rental.id = newId();
    rental.customerId = customerId;
    rental.status = status;
    // The start is fixed, so a due date before 1 April 2025 08:00 gives a rental due before it
    // began. A completed status is stored as given, with no return time or invoice added.
    rental.startDate = created();
    rental.dueDate = dueDate;
    rental.createdAt = created();
    db.insert(QStringLiteral("rentals"), rental.toMap());
    return rental;
}

RentalItem seedRentalLine(Executor& db, const QString& rentalId, const QString& itemId)
{
    RentalItem line;
    line.id = newId();
    line.rentalId = rentalId;
    line.itemId = itemId;
    // Fixed text, not the name of the item that itemId points to.
    line.itemName = QStringLiteral("Rented item");
    db.insert(QStringLiteral("rental_items"), line.toMap());
    return line;
}

Sale seedSale(Executor& db, const QString& customerId)
{
    Sale sale;
    sale.id = newId();
    sale.customerId = customerId;
    sale.saleDate = created();
    sale.createdAt = created();
    db.insert(QStringLiteral("sales"), sale.toMap());
    return sale;
}

SaleItem seedSaleLine(Executor& db, const QString& saleId, const QString& itemId)
{
    SaleItem line;
    line.id = newId();
    line.saleId = saleId;
    line.itemId = itemId;
    line.itemName = QStringLiteral("Sold item");
    db.insert(QStringLiteral("sale_items"), line.toMap());
    return line;
}

SignedAgreement seedSignedAgreement(Executor& db, const QString& rentalId, const QString& customerId)
{
    SignedAgreement agreement;
    agreement.id = newId();
    agreement.rentalId = rentalId;
    agreement.customerId = customerId;
    agreement.createdAt = created();
    db.insert(QStringLiteral("signed_agreements"), agreement.toMap());
    return agreement;
}

Invoice seedInvoice(Executor& db, const QString& customerId, const InvoiceSeed& seed)
{
    Invoice invoice;
    invoice.id = newId();
    // An id starting with 3f9a gives the number INV-3f9a.
    invoice.number = QStringLiteral("INV-") + invoice.id.left(4);
    invoice.customerId = customerId;
    invoice.status = seed.status;
    invoice.source = seed.source;
    invoice.issueDate = seed.issueDate;
    invoice.dueDate = seed.dueDate;
    // Subtotal and total are the same amount, and nothing here checks the status against the
    // amounts: a total of 10000 with 4000 paid keeps whatever status the seed names.
    invoice.subtotalCents = seed.totalCents;
    invoice.totalCents = seed.totalCents;
    invoice.paidCents = seed.paidCents;
    invoice.createdAt = created();
    db.insert(QStringLiteral("invoices"), invoice.toMap());
    return invoice;
}

qint64 countRows(Executor& db, const QString& table)
{
    // A table name cannot be bound as an SQL parameter, so it is joined into the text. COUNT(*)
    // answers one row even for an empty table, so first() has a row to read.
    return db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
        .first()
        .value(QStringLiteral("n"))
        .toLongLong();
}

} // namespace tallimor::test
