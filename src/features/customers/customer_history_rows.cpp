#include "features/customers/customer_history_rows.h"

#include "core/dates.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"
#include "features/kit/detail_parts.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/status_chip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <algorithm>

namespace tallimor {

HistoryRow* makeRentalRow(const Rental& rental)
{
    auto* row = new HistoryRow(QString(), QString());
    row->setObjectName(QStringLiteral("rentalRow"));
    showRentalRow(row, rental);
    return row;
}

void showRentalRow(HistoryRow* row, const Rental& rental)
{
    row->setTitle(QStringLiteral("Due ") + dates::formatDate(rental.dueDate));
    row->setSubtitle(label(rental.status));
    row->setLeadingIcon(rental.status == RentalStatus::active ? QStringLiteral("event_available")
                                                              : QStringLiteral("check_circle"));
    // Red when overdue, shown at its dark tone in dark mode; else the theme's colour.
    row->setSubtitleColor(rental.isOverdue() ? dangerRed() : QColor());
}

namespace {

// The chip in a slot as wide as the widest status chip, so the totals before it end at one
// edge whatever the status.
QWidget* chipSlot(StatusChip* chip)
{
    // Measured in the chip's own font, not by making a chip of every status for each row.
    const QFontMetrics metrics(statusChipFont(chip->font()));
    int widest = 0;
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        widest = std::max(widest, statusChipSize(label(status), metrics).width());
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
    auto* row = new HistoryRow(QString(), QString());
    row->setObjectName(QStringLiteral("invoiceRow"));
    auto* total = new MoneyText;
    total->setObjectName(QStringLiteral("invoiceTotal"));
    row->addTrailing(total);
    const InvoiceStatus status = invoice.deriveStatus();
    row->addTrailing(chipSlot(new StatusChip(label(status), ColorRole::of(status))));
    showInvoiceRow(row, invoice);
    return row;
}

void showInvoiceRow(HistoryRow* row, const Invoice& invoice)
{
    row->setTitle(invoice.number);
    row->setSubtitle(dates::formatDate(invoice.issueDate));
    row->findChild<MoneyText*>(QStringLiteral("invoiceTotal"))->setCents(invoice.totalCents);
    const InvoiceStatus status = invoice.deriveStatus();
    row->findChild<StatusChip*>()->setStatus(label(status), ColorRole::of(status));
}

} // namespace tallimor
