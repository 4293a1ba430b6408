/*
 * Records sales and reads them back singly, as a full list or in pages. create first tests the
 * amounts, then takes an invoice number, and only then opens the transaction that checks the items
 * and writes invoice, sale, lines, item statuses and payment. That order matters: the number is
 * committed on its own, while everything after it stands or falls together. The helpers that read
 * or write for the sale are handed that same transaction.
 */
#include "data/repositories/sale_repository.h"

#include "core/clock.h"
#include "core/money_bounds.h"
#include "data/app_database.h"
#include "data/ids.h"
#include "data/models/business_profile.h"
#include "data/models/sale_item.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/checkout_steps.h"
#include "data/repositories/draft_line.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/transaction.h"

namespace tallimor {
namespace {

const QString kSales = QStringLiteral("sales");
const QString kSaleItems = QStringLiteral("sale_items");
// Must match the cursor built in page: the sale_date text first, then the id, both descending.
const repo::KeysetOrder kNewestFirst{QStringLiteral("sale_date"), QStringLiteral("id"), true};

// create calls this twice, for the trial totals and for the invoice itself, so both work from the
// same lines.
QList<DraftLine> saleInvoiceLines(const QList<SaleLine>& saleLines)
{
    QList<DraftLine> lines;
    for (const SaleLine& line : saleLines) {
        // The quantity is spelled out unless it is one: three of "Drill" read "Drill (qty 3)", one
        // stays "Drill".
        const QString description = line.quantity == 1
            ? line.itemName
            : line.itemName + QStringLiteral(" (qty ") + QString::number(line.quantity) + QStringLiteral(")");
        lines << DraftLine{description, Money::checkedQuantity(line.quantity), line.priceCents, lineKind::sale()};
    }
    return lines;
}

// Checked inside the sale's own transaction, so no other writer comes between: an item
// sold meanwhile, or one a customer still has on a rental, cannot be sold.
void requireSellable(const InventoryRepository& inventory, const SaleLine& line, Executor& txn)
{
    // A missing item and a sold one share a refusal; the status is passed on only when there is an
    // item to have one.
    const std::optional<InventoryItem> item = inventory.byId(line.itemId, &txn);
    if (!item || item->status == ItemStatus::sold)
        throw RefusedChange(steps::noLongerAvailable(line.itemName, item ? std::optional(item->status) : std::nullopt));
    // The status alone does not settle it, so the rentals are asked as well; either one is enough
    // to refuse.
    if (item->status == ItemStatus::rented || inventory.isOutOnRental(line.itemId, &txn))
        throw RefusedChange(line.itemName + QStringLiteral(" is out on a rental. Return it before selling it."));
}

} // namespace

Sale SaleRepository::create(const SaleRequest& request) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const BusinessProfile profile = m_settings.get();
    // Amounts, counts and the tax rate are refused before anything is written, the
    // invoice number included.
    BillingRepository::computeTotals(saleInvoiceLines(request.lines), request.discountCents, profile.taxRateBps);
    // Reserved in a transaction of its own, so a failed sale leaves a gap.
    const QString number = m_settings.nextInvoiceNumber();
    // Made ahead of the sale row because the invoice names the sale as its source, while the sale
    // row in turn stores the invoice's id.
    const QString saleId = newId();

    // Opened only now, after nextInvoiceNumber has committed its own transaction.
    Transaction txn(m_db);
    // Every line is checked before the first write of this transaction.
    for (const SaleLine& line : request.lines)
        requireSellable(m_inventory, line, txn);
    const Invoice invoice = m_billing.createInvoice(
        steps::invoiceFor(profile, number, InvoiceSource::sale, saleId, request.customerId, request.discountCents,
                          request.saleDate, saleInvoiceLines(request.lines)),
        txn);

    Sale sale;
    sale.id = saleId;
    sale.customerId = request.customerId;
    sale.invoiceId = invoice.id;
    sale.status = SaleStatus::completed;
    sale.saleDate = request.saleDate;
    sale.createdAt = Clock::now();
    txn.insert(kSales, sale.toMap());

    const QString reason = QStringLiteral("Sale ") + saleId;
    for (const SaleLine& line : request.lines) {
        const SaleItem item{newId(), saleId, line.itemId, line.itemName, line.quantity, line.priceCents};
        txn.insert(kSaleItems, item.toMap());
        // Given the transaction, so the item's new status is undone with the sale if a later step
        // throws.
        m_inventory.setStatus(line.itemId, ItemStatus::sold, reason, &txn);
    }

    // Without paidNow no payment is recorded here and request.method is not looked at.
    if (request.paidNow)
        steps::payInFull(txn, m_billing, invoice, request.method, QStringLiteral("Paid at point of sale"));
    txn.commit();
    return sale;
}

QList<Sale> SaleRepository::all() const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QueryOptions options;
    // Sorted by date alone, so sales with an equal date come in no fixed order; page adds the id
    // to settle ties.
    options.orderBy = QStringLiteral("sale_date DESC");
    return repo::records<Sale>(m_db, kSales, options);
}

QList<SaleListEntry> SaleRepository::page(const std::optional<PageCursor>& after, int limit) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    QList<SaleListEntry> result;
    result.reserve(limit);
    RecordReader<Sale> sales;
    int saleDate = -1;
    m_db.forEach(kSales, repo::keysetPageOptions({}, kNewestFirst, after, limit), [&](const ResultRow& row) {
        if (saleDate < 0)
            saleDate = row.indexOf(QLatin1String("sale_date"));
        Sale sale = sales(row);
        // Takes the date as the stored text instead of formatting it again, so the next page
        // compares exactly what the column holds. It is built before the sale is moved into the
        // result, as it still needs the id.
        PageCursor cursor{row.text(saleDate), sale.id};
        result.append({std::move(sale), std::move(cursor)});
    });
    return result;
}

std::optional<SaleWithDetails> SaleRepository::details(const QString& saleId) const
{
    Q_ASSERT(m_db.isOnDatabaseThread());
    const std::optional<Sale> sale = repo::byId<Sale>(m_db, kSales, saleId);
    if (!sale)
        return std::nullopt;

    SaleWithDetails result;
    result.sale = *sale;
    QueryOptions lines;
    lines.where = QStringLiteral("sale_id = ?");
    lines.whereArgs = {saleId};
    // Insertion order, which is the order of the request's lines.
    lines.orderBy = QStringLiteral("rowid ASC");
    result.items = repo::records<SaleItem>(m_db, kSaleItems, lines);
    result.customerName = steps::customerName(m_db, result.sale.customerId);
    // The invoice stays unset for a sale that stores no invoice id.
    if (result.sale.invoiceId)
        result.invoice = m_billing.byId(*result.sale.invoiceId);
    return result;
}

} // namespace tallimor
