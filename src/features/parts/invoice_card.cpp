/*
 * Builds the invoice card's widgets once and refills them from each invoice it is given.
 * setInvoice keeps the id and balance in members besides showing the figures, and the two buttons
 * read those members when clicked, so they act on the invoice last shown. Opening is left to the
 * caller's function, while a payment goes straight to the dialog over the page.
 */
#include "features/parts/invoice_card.h"

#include "core/money.h"
#include "data/models/invoice.h"
#include "features/kit/detail_parts.h"
#include "features/kit/route_parameters.h"
#include "features/parts/record_payment_dialog.h"
#include "widgets/button.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QList<std::pair<QString, QString>> figureRows(const Invoice& invoice, InvoiceFigures figures)
{
    QList<std::pair<QString, QString>> rows;
    if (figures == InvoiceFigures::Breakdown) {
        rows.append({QStringLiteral("Subtotal"), Money::format(invoice.subtotalCents)});
        // A discount is held as a positive amount, so the minus sign is put on here: 500 cents off
        // shows as "-" before the formatted 500. At zero the row is left out.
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

InvoiceCard::InvoiceCard(QWidget* page, ProviderContainer& container, InvoiceFigures figures,
                         std::function<void(const QString& location)> open)
    : SectionCard(QString())
    , m_page(page)
    , m_container(container)
    , m_figures(figures)
    , m_rows(new DetailRows(kInvoiceLabelWidth, Qt::AlignRight))
    , m_recordPayment(makeButton(ButtonKind::Filled, QStringLiteral("Record payment")))
    , m_chip(new StatusChip(QString(), ColorRole::of(ColorRole::Kind::Primary)))
{
    setObjectName(QStringLiteral("invoiceSection"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_rows->setObjectName(QStringLiteral("invoiceFigures"));
    column->addWidget(m_rows);

    auto* openInvoice = makeButton(ButtonKind::Outlined, QStringLiteral("Open invoice"));
    openInvoice->setObjectName(QStringLiteral("openInvoice"));
    // The id is read at the click and not captured now: no invoice has been set yet, and a later
    // setInvoice may bring another.
    connect(openInvoice, &QPushButton::clicked, this,
            [this, open = std::move(open)] { open(locationOf(QStringLiteral("/invoices/"), m_invoiceId)); });
    m_recordPayment->setObjectName(QStringLiteral("recordPayment"));
    connect(m_recordPayment, &QPushButton::clicked, this, &InvoiceCard::recordPayment);
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("invoiceActions"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(openInvoice, 1);
    row->addWidget(m_recordPayment, 1);
    column->addWidget(buttons);

    m_chip->setObjectName(QStringLiteral("invoiceStatus"));
    setChild(content);
    setTrailing(m_chip);
}

// Until the first call the card has an empty title and chip and no figures, since the constructor
// fills in none of them.
void InvoiceCard::setInvoice(const Invoice& invoice)
{
    m_invoiceId = invoice.id;
    m_balanceCents = invoice.balanceCents();
    setTitle(QStringLiteral("Invoice ") + invoice.number);
    m_rows->setRows(figureRows(invoice, m_figures));
    // Paid in full or beyond, or refunded: nothing to suggest, and the invoice's own page
    // takes refunds.
    m_recordPayment->setEnabled(m_balanceCents >= 1);
    // One derived status picks both the chip's text and its colour, so the two cannot disagree.
    const InvoiceStatus status = invoice.deriveStatus();
    m_chip->setStatus(label(status), ColorRole::of(status));
}

void InvoiceCard::recordPayment()
{
    // The pointer turns null when the page is destroyed, and a click after that does nothing.
    if (m_page)
        showRecordPaymentDialog(m_page, m_container, m_balanceCents, m_invoiceId);
}

} // namespace tallimor
