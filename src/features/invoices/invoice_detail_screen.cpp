#include "features/invoices/invoice_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/models/invoice_totals.h"
#include "data/repositories/billing_repository.h"
#include "features/common/action_runner.h"
#include "features/common/detail_parts.h"
#include "features/shared/invoice_export.h"
#include "features/shared/record_payment_dialog.h"
#include "registry/providers.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/divider.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"
#include "widgets/summary_rows.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QString lineText(const InvoiceLine& line)
{
    if (line.quantity >= 2)
        return line.description + QStringLiteral("  \u00d7") + QString::number(line.quantity);
    return line.description;
}

QString paymentTitle(const Payment& payment)
{
    return (payment.isRefund ? QStringLiteral("Refund") : QStringLiteral("Payment")) + QStringLiteral(" \u2022 ")
        + label(payment.method);
}

QString paymentSubtitle(const Payment& payment)
{
    QString text = dates::formatDate(payment.paidAt);
    if (!payment.reference.isEmpty())
        text += QStringLiteral(" \u2022 ") + payment.reference;
    return text;
}

// A card's column, `inset` from its sides.
QWidget* column(QWidget* content, int inset = 0)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->setSpacing(0);
    return content;
}

} // namespace

InvoiceDetailScreen::InvoiceDetailScreen(ProviderContainer& container, const QString& invoiceId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Invoice"), QStringLiteral("Invoice not found"), parent)
    , m_invoiceId(invoiceId)
    , m_invoice(container.providers().invoiceProvider(invoiceId))
    , m_bundle(container.providers().invoiceBundleProvider(invoiceId))
{
    setObjectName(QStringLiteral("invoiceDetailScreen"));
    QToolButton* pdf = appBar()->addIconAction(QStringLiteral("picture_as_pdf"), QStringLiteral("Export PDF"),
                                               QStringLiteral("exportPdf"));
    connect(pdf, &QToolButton::clicked, this, &InvoiceDetailScreen::_exportPdf);
    // Lines and payments come with the invoice, so the totals and the rows never disagree.
    need(m_invoice);
    need(m_bundle);
    showWhenLoaded([this] { render(); }, [this] { return !m_invoice->state().data()->has_value(); });
}

void InvoiceDetailScreen::render()
{
    const Invoice& invoice = **m_invoice->state().data();
    const InvoiceBundle& bundle = *m_bundle->state().data();
    const InvoiceStatus status = invoice.deriveStatus();
    QVBoxLayout* page = startPage();
    QList<QWidget*> controls;

    auto* chip = new StatusChip(label(status), ColorRole::of(status));
    chip->setObjectName(QStringLiteral("invoiceStatus"));
    page->addWidget(makeHeadline({invoice.number, QStringLiteral("invoiceNumber")}, {chip},
                                 {QStringLiteral("Issued ") + dates::formatDate(invoice.issueDate)
                                      + QStringLiteral(" \u2022 Due ") + dates::formatDate(invoice.dueDate),
                                  QStringLiteral("invoiceDates")},
                                 ChipsAt::BesideTitle));
    page->addWidget(linesSection(invoice, bundle));
    page->addWidget(paymentsSection(bundle, controls));

    const bool settled = invoice.balanceCents() < 1;
    auto* pay = settled ? makeButton(ButtonKind::Outlined, QStringLiteral("Add payment / refund"), nullptr,
                                     QStringLiteral("add"))
                        : makeButton(ButtonKind::Filled, QStringLiteral("Record payment"), nullptr,
                                     QStringLiteral("payments"));
    pay->setObjectName(QStringLiteral("recordPayment"));
    connect(pay, &QPushButton::clicked, this, &InvoiceDetailScreen::_recordPayment);
    page->addWidget(pay);
    controls << pay;

    QList<QWidget*> statusButtons;
    if (status != InvoiceStatus::sent && status != InvoiceStatus::paid) {
        auto* sent = makeButton(ButtonKind::Outlined, QStringLiteral("Mark sent"));
        sent->setObjectName(QStringLiteral("markSent"));
        connect(sent, &QPushButton::clicked, this, [this] { _setStatus(InvoiceStatus::sent); });
        statusButtons << sent;
    }
    auto* refunded = makeButton(ButtonKind::Outlined, QStringLiteral("Mark refunded"));
    refunded->setObjectName(QStringLiteral("markRefunded"));
    connect(refunded, &QPushButton::clicked, this, [this] { _setStatus(InvoiceStatus::refunded); });
    statusButtons << refunded;
    page->addWidget(makeActionRow(statusButtons));
    controls << statusButtons;

    if (!invoice.notes.isEmpty()) {
        auto* notes = makeLabel(invoice.notes);
        notes->setObjectName(QStringLiteral("invoiceNotes"));
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notes->setFont(textFont(TextRole::BodySmall));
        page->addWidget(notes);
    }
    page->addStretch();
    showPage(controls);
}

QWidget* InvoiceDetailScreen::linesSection(const Invoice& invoice, const InvoiceBundle& bundle)
{
    // As far in as the payment rows' content, so that every amount ends in one column.
    QWidget* content = column(new QWidget, HistoryRow::kSideInset);
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    for (const InvoiceLine& line : bundle.lines) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("invoiceLine"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        auto* description = makeLabel(lineText(line));
        description->setObjectName(QStringLiteral("lineText"));
        description->setWordWrap(true);
        rowLayout->addWidget(description, 1);
        rowLayout->addWidget(new MoneyText(line.quantity * line.unitPriceCents), 0, Qt::AlignTop);
        layout->addWidget(row);
    }
    layout->addSpacing(4);
    layout->addWidget(makeDivider());
    layout->addSpacing(4);
    auto* totals = new SummaryRows;
    totals->setObjectName(QStringLiteral("invoiceTotals"));
    for (const InvoiceTotalRow& row : invoiceTotalRows(invoice)) {
        if (row.bold)
            totals->addTotal(row.label, row.cents);
        else
            totals->addRow(row.label, row.cents);
    }
    layout->addWidget(totals);
    auto* section = new SectionCard(QStringLiteral("Lines"), content);
    section->setObjectName(QStringLiteral("linesSection"));
    return section;
}

QWidget* InvoiceDetailScreen::paymentsSection(const InvoiceBundle& bundle, QList<QWidget*>& controls)
{
    QWidget* content = column(new QWidget);
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    if (bundle.payments.isEmpty()) {
        auto* none = makeLabel(QStringLiteral("No payments recorded."));
        none->setObjectName(QStringLiteral("noPayments"));
        layout->addWidget(none);
    }
    for (const Payment& payment : bundle.payments) {
        auto* row = new HistoryRow(paymentTitle(payment), paymentSubtitle(payment));
        row->setObjectName(QStringLiteral("paymentRow"));
        row->setFocusPolicy(Qt::NoFocus);
        const ColorRole tone = ColorRole::of(payment.isRefund ? ColorRole::Kind::Danger : ColorRole::Kind::Success);
        const QString icon = payment.isRefund ? QStringLiteral("south_west") : QStringLiteral("north_east");
        bindToTheme(row, [row, icon, tone] { row->setLeadingIcon(icon, roleColor(tone)); });
        QToolButton* remove = makeIconButton(QStringLiteral("delete"), QStringLiteral("Delete payment"));
        remove->setObjectName(QStringLiteral("deletePayment"));
        remove->setIconSize(QSize(18, 18));
        connect(remove, &QToolButton::clicked, this, [this, id = payment.id] { _deletePayment(id); });
        row->addTrailing(remove);
        // The amount ends the row, in the column of the lines' amounts above.
        auto* amount = new MoneyText(payment.isRefund ? -payment.amountCents : payment.amountCents);
        amount->setObjectName(QStringLiteral("paymentAmount"));
        row->addTrailing(amount);
        controls << remove;
        layout->addWidget(row);
    }
    auto* section = new SectionCard(QStringLiteral("Payments (%1)").arg(bundle.payments.size()), content);
    section->setObjectName(QStringLiteral("paymentsSection"));
    return section;
}

void InvoiceDetailScreen::_recordPayment()
{
    const std::optional<Invoice>* invoice = m_invoice->state().data();
    if (!invoice || !invoice->has_value())
        return;
    const qint64 balance = (*invoice)->balanceCents();
    showRecordPaymentDialog(this, container(), balance < 1 ? 0 : balance, m_invoiceId);
}

void InvoiceDetailScreen::_deletePayment(const QString& paymentId)
{
    Providers& providers = container().providers();
    confirmAndRun({QStringLiteral("Delete this payment?"), QStringLiteral("The invoice balance will be recalculated."),
                   QStringLiteral("Delete"), true, false},
                  [&providers, paymentId, invoiceId = m_invoiceId] {
                      return providers.onDatabase(providers.billingRepoProvider, [paymentId, invoiceId](BillingRepository& repo) {
                          repo.deletePayment(paymentId, invoiceId);
                      });
                  });
}

void InvoiceDetailScreen::_setStatus(InvoiceStatus status)
{
    Providers& providers = container().providers();
    runner()->runVoid([&providers, status, id = m_invoiceId] {
        return providers.onDatabase(providers.billingRepoProvider,
                                    [status, id](BillingRepository& repo) { repo.setStatus(id, status); });
    });
}

void InvoiceDetailScreen::_exportPdf()
{
    exportInvoicePdf(this, container(), m_invoiceId);
}

} // namespace tallimor
