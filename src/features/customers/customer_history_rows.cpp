#include "features/customers/customer_history_rows.h"

#include "core/dates.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"
#include "features/common/detail_parts.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/status_chip.h"

namespace tallimor {

HistoryRow* makeRentalRow(const Rental& rental)
{
    auto* row = new HistoryRow(QStringLiteral("Due ") + dates::formatDate(rental.dueDate), label(rental.status));
    row->setObjectName(QStringLiteral("rentalRow"));
    row->setLeadingIcon(rental.status == RentalStatus::active ? QStringLiteral("event_available")
                                                              : QStringLiteral("check_circle"));
    if (rental.isOverdue())
        row->setSubtitleColor(dangerRed()); // shown at its dark tone in dark mode
    return row;
}

HistoryRow* makeInvoiceRow(const Invoice& invoice)
{
    auto* row = new HistoryRow(invoice.number, dates::formatDate(invoice.issueDate));
    row->setObjectName(QStringLiteral("invoiceRow"));
    auto* total = new MoneyText(invoice.totalCents);
    total->setObjectName(QStringLiteral("invoiceTotal"));
    row->addTrailing(total);
    const InvoiceStatus status = invoice.deriveStatus();
    row->addTrailing(new StatusChip(label(status), ColorRole::of(status)));
    return row;
}

} // namespace tallimor
