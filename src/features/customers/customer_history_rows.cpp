#include "features/customers/customer_history_rows.h"

#include "core/dates.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"
#include "features/common/detail_parts.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/status_chip.h"

#include <QHBoxLayout>
#include <algorithm>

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

namespace {

// The chip in a slot as wide as the widest status chip, so the totals before it end at one
// edge whatever the status.
QWidget* chipSlot(StatusChip* chip)
{
    int widest = 0;
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        widest = std::max(widest, StatusChip(label(status), ColorRole::of(status)).sizeHint().width());
    auto* slot = new QWidget;
    slot->setObjectName(QStringLiteral("invoiceStatusSlot"));
    slot->setFixedWidth(widest);
    auto* row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 0, 0);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks are the row's
    row->addWidget(chip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return slot;
}

} // namespace

HistoryRow* makeInvoiceRow(const Invoice& invoice)
{
    auto* row = new HistoryRow(invoice.number, dates::formatDate(invoice.issueDate));
    row->setObjectName(QStringLiteral("invoiceRow"));
    auto* total = new MoneyText(invoice.totalCents);
    total->setObjectName(QStringLiteral("invoiceTotal"));
    row->addTrailing(total);
    const InvoiceStatus status = invoice.deriveStatus();
    row->addTrailing(chipSlot(new StatusChip(label(status), ColorRole::of(status))));
    return row;
}

} // namespace tallimor
