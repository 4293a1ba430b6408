/*
 * Builds the invoice card once from the invoice it is given: the figures, two buttons and a status
 * chip. The button handlers hold copies of the id and balance, so they do not depend on the
 * invoice object afterwards. A changed invoice therefore needs a new card.
 */
#include "features/shared/invoice_card.h"

#include "core/money.h"
#include "data/models/invoice.h"
#include "features/common/detail_parts.h"
#include "features/common/route_parameters.h"
#include "features/shared/record_payment_dialog.h"
#include "widgets/button.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// With a subtotal of 10000, no discount and 800 tax, Breakdown gives five rows: Subtotal, Tax,
// Total, Paid and Balance. Totals gives the last three.
QList<std::pair<QString, QString>> figureRows(const Invoice& invoice, InvoiceFigures figures)
{
    QList<std::pair<QString, QString>> rows;
    if (figures == InvoiceFigures::Breakdown) {
        rows.append({QStringLiteral("Subtotal"), Money::format(invoice.subtotalCents)});
        // The discount is held as a positive amount, so the minus sign is added to the text here.
        if (invoice.discountCents > 0)
            rows.append({QStringLiteral("Discount"), QStringLiteral("-") + Money::format(invoice.discountCents)});
        if (invoice.taxCents > 0)
            rows.append({QStringLiteral("Tax"), Money::format(invoice.taxCents)});
    }
    rows.append({QStringLiteral("Total"), Money::format(invoice.totalCents)});
    rows.append({QStringLiteral("Paid"), Money::format(invoice.paidCents)});
    rows.append({QStringLiteral("Balance"), Money::format(invoice.balanceCents())});
    return rows;
}

} // namespace

SectionCard* makeInvoiceCard(QWidget* page, ProviderContainer& container, const Invoice& invoice,
                             InvoiceFigures figures, const std::function<void(const QString& location)>& open)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* rows = makeDetailRows(figureRows(invoice, figures), kInvoiceLabelWidth, Qt::AlignRight);
    rows->setObjectName(QStringLiteral("invoiceFigures"));
    column->addWidget(rows);

    auto* openInvoice = makeButton(ButtonKind::Outlined, QStringLiteral("Open invoice"));
    openInvoice->setObjectName(QStringLiteral("openInvoice"));
    // Copies `open` and the finished location, because the click comes after this function's
    // reference parameters are gone. Using content as the context ends the connection together
    // with the card's content.
    QObject::connect(openInvoice, &QPushButton::clicked, content,
                     [open, location = locationOf(QStringLiteral("/invoices/"), invoice.id)] { open(location); });
    auto* recordPayment = makeButton(ButtonKind::Filled, QStringLiteral("Record payment"));
    recordPayment->setObjectName(QStringLiteral("recordPayment"));
    // Paid in full or beyond, or refunded: nothing to suggest, and the invoice's own page
    // takes refunds.
    recordPayment->setEnabled(invoice.balanceCents() >= 1);
    // The page is held weakly and checked on click, so a page already destroyed opens no dialog.
    // The container is captured by reference and must outlive the card. The balance is the one
    // from when the card was built.
    QObject::connect(recordPayment, &QPushButton::clicked, content,
                     [page = QPointer<QWidget>(page), &container, balance = invoice.balanceCents(), id = invoice.id] {
                         if (page)
                             showRecordPaymentDialog(page, container, balance, id);
                     });
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("invoiceActions"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(openInvoice, 1);
    row->addWidget(recordPayment, 1);
    column->addWidget(buttons);

    // Derived once, so the chip's label and colour come from the same status.
    const InvoiceStatus status = invoice.deriveStatus();
    auto* chip = new StatusChip(label(status), ColorRole::of(status));
    chip->setObjectName(QStringLiteral("invoiceStatus"));
    auto* card = new SectionCard(QStringLiteral("Invoice ") + invoice.number, content, chip);
    card->setObjectName(QStringLiteral("invoiceSection"));
    return card;
}

} // namespace tallimor
