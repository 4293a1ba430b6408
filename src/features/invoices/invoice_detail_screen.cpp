/*
 * Shows one invoice with its lines, totals and payments, and offers the actions on it. The
 * constructor names the two pieces of data the page needs, and render() then fills the page from
 * both. Widgets are kept between renders under a key: a maker builds a part without its changing
 * texts, and the code after it sets them each time. The actions write through the billing
 * repository or open a dialog, and do not touch the shown widgets themselves.
 */
#include "features/invoices/invoice_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/models/invoice_totals.h"
#include "data/repositories/billing_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "features/parts/invoice_export.h"
#include "features/parts/record_payment_dialog.h"
#include "registry/providers.h"
#include "registry/invoice_providers.h"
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

// The count is shown from two upwards: three of "Chair" read "Chair  ×3", while a single one reads
// just "Chair".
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
    // Constructing the layout with `content` installs it there, and handing `content` back lets
    // callers build a column inside another call.
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->setSpacing(0);
    return content;
}

// The totals' labels and weights: what a new SummaryRows is needed for.
QString totalsShape(const QList<InvoiceTotalRow>& rows)
{
    // A plain "Subtotal" and a bold "Total" give "Subtotal\n*Total". Amounts stay out of the text,
    // so a change of cents alone leaves the shape as it was.
    QStringList shape;
    for (const InvoiceTotalRow& row : rows)
        shape << (row.bold ? QStringLiteral("*") : QString()) + row.label;
    return shape.join(QLatin1Char('\n'));
}

} // namespace

InvoiceDetailScreen::InvoiceDetailScreen(ProviderContainer& container, const QString& invoiceId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Invoice"), QStringLiteral("Invoice not found"), parent)
    , m_invoiceId(invoiceId)
    , m_invoice(container.providers().invoices().invoiceProvider(invoiceId))
    , m_bundle(container.providers().invoices().invoiceBundleProvider(invoiceId))
{
    setObjectName(QStringLiteral("invoiceDetailScreen"));
    QToolButton* pdf = appBar()->addIconAction(QStringLiteral("picture_as_pdf"), QStringLiteral("Export PDF"),
                                               QStringLiteral("exportPdf"));
    connect(pdf, &QToolButton::clicked, this, &InvoiceDetailScreen::_exportPdf);
    // Lines and payments come with the invoice, so the totals and the rows never disagree.
    need(m_invoice);
    need(m_bundle);
    // The second callback tells a missing invoice from one still loading: the data has arrived,
    // but the optional in it is empty.
    showWhenLoaded([this] { render(); }, [this] { return !m_invoice->state().data()->has_value(); });
}

// Runs once both the invoice and its bundle are loaded and the invoice exists, as the dereferences
// below have no checks of their own. Parts are asked for from top to bottom between
// startKeptPage() and showKeptPage(). Anything that can change from one render to the next must be
// set outside the makers, or be part of a key, because a kept part does not go through its maker
// again.
void InvoiceDetailScreen::render()
{
    const Invoice& invoice = **m_invoice->state().data();
    const InvoiceBundle& bundle = *m_bundle->state().data();
    // Worked out once, so that the chip and the choice of status buttons below go by the same
    // value.
    const InvoiceStatus status = invoice.deriveStatus();
    KeptParts& page = startKeptPage();
    // Collects the page's buttons in order: the delete button of each payment, then the payment
    // button, then the status buttons.
    QList<QWidget*> controls;

    // Made with blank texts; number, dates and status are filled in below for a new headline and a
    // kept one alike.
    auto* headline = page.part<Headline>(QStringLiteral("headline"), [] {
        auto* chip = new StatusChip(QString(), ColorRole::of(ColorRole::Kind::Primary));
        chip->setObjectName(QStringLiteral("invoiceStatus"));
        return makeHeadline({QString(), QStringLiteral("invoiceNumber")}, {chip}, {QString(), QStringLiteral("invoiceDates")},
                            ChipsAt::BesideTitle);
    });
    headline->setTitle(invoice.number);
    headline->setSubtitle(QStringLiteral("Issued ") + dates::formatDate(invoice.issueDate) + QStringLiteral(" \u2022 Due ")
                          + dates::formatDate(invoice.dueDate));
    // The chip is found by its object name, so the name here has to match the one given in the
    // maker.
    headline->findChild<StatusChip*>(QStringLiteral("invoiceStatus"))->setStatus(label(status), ColorRole::of(status));

    showLines(page.part<SectionCard>(QStringLiteral("linesSection"), &InvoiceDetailScreen::makeLinesSection), invoice,
              bundle);
    showPayments(page.part<SectionCard>(QStringLiteral("paymentsSection"), [] {
                     auto* section = new SectionCard(QString(), column(new QWidget));
                     section->setObjectName(QStringLiteral("paymentsSection"));
                     return section;
                 }),
                 bundle, controls);

    // Less than one cent owed counts as settled, which takes in overpaid invoices. A balance of
    // 2500 gives the filled button, while 0 or -300 gives the outlined one.
    const bool settled = invoice.balanceCents() < 1;
    // The second argument tells the two looks apart. Label, icon and kind are fixed when the
    // button is made, so without it a button kept from before the last payment would still read
    // "Record payment".
    controls << page.part<QPushButton>(QStringLiteral("recordPayment"), settled ? QStringLiteral("settled") : QString(),
                                       [this, settled] {
                                           auto* pay = settled ? makeButton(ButtonKind::Outlined,
                                                                            QStringLiteral("Add payment / refund"), nullptr,
                                                                            QStringLiteral("add"))
                                                               : makeButton(ButtonKind::Filled, QStringLiteral("Record payment"),
                                                                            nullptr, QStringLiteral("payments"));
                                           pay->setObjectName(QStringLiteral("recordPayment"));
                                           connect(pay, &QPushButton::clicked, this, &InvoiceDetailScreen::_recordPayment);
                                           return pay;
                                       });

    // "Mark sent" is left out when the derived status is sent or paid. Other statuses offer it,
    // refunded among them, which gives a way back from "Mark refunded".
    const bool offersSent = status != InvoiceStatus::sent && status != InvoiceStatus::paid;
    // Keyed by whether "Mark sent" is in the row, as the set of buttons is fixed once the row is
    // made.
    QWidget* statusRow = page.part<QWidget>(QStringLiteral("statusActions"), offersSent ? QStringLiteral("sent") : QString(),
                                            [this, offersSent] {
                                                QList<QWidget*> buttons;
                                                if (offersSent) {
                                                    auto* sent = makeButton(ButtonKind::Outlined, QStringLiteral("Mark sent"));
                                                    sent->setObjectName(QStringLiteral("markSent"));
                                                    connect(sent, &QPushButton::clicked, this,
                                                            [this] { _setStatus(InvoiceStatus::sent); });
                                                    buttons << sent;
                                                }
                                                auto* refunded = makeButton(ButtonKind::Outlined, QStringLiteral("Mark refunded"));
                                                refunded->setObjectName(QStringLiteral("markRefunded"));
                                                connect(refunded, &QPushButton::clicked, this,
                                                        [this] { _setStatus(InvoiceStatus::refunded); });
                                                buttons << refunded;
                                                return makeActionRow(buttons);
                                            });
    // Looked up in the row and not gathered in the maker, which does not run for a kept row and
    // would then leave these buttons out of `controls`.
    for (QPushButton* button : statusRow->findChildren<QPushButton*>())
        controls << button;

    // An invoice without notes asks for no label, so there is no blank one at the foot of the
    // page.
    if (!invoice.notes.isEmpty()) {
        auto* notes = page.part<QLabel>(QStringLiteral("invoiceNotes"), [] {
            auto* label = makeLabel();
            label->setObjectName(QStringLiteral("invoiceNotes"));
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setFont(textFont(TextRole::BodySmall));
            return label;
        });
        setShownText(notes, invoice.notes);
    }
    showKeptPage(controls);
}

// Builds only the frame: an empty holder for the lines, a divider, and an empty holder for the
// totals. showLines() finds both holders by their object names and fills them, so a name changed
// here must be changed there too.
SectionCard* InvoiceDetailScreen::makeLinesSection()
{
    // As far in as the payment rows' content, so that every amount ends in one column.
    QWidget* content = column(new QWidget, HistoryRow::kSideInset);
    // The cast holds because column() has just put a QVBoxLayout on `content`.
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    auto* lines = column(new QWidget);
    lines->setObjectName(QStringLiteral("invoiceLines"));
    layout->addWidget(lines);
    layout->addSpacing(4);
    layout->addWidget(makeDivider());
    layout->addSpacing(4);
    auto* totals = column(new QWidget);
    totals->setObjectName(QStringLiteral("invoiceTotalsHolder"));
    layout->addWidget(totals);
    auto* section = new SectionCard(QStringLiteral("Lines"), content);
    section->setObjectName(QStringLiteral("linesSection"));
    return section;
}

// Fills the two holders made by makeLinesSection(). Each has its own set of kept parts, and the
// rows of a set are asked for between its begin() and end(), in the order they are to appear.
void InvoiceDetailScreen::showLines(SectionCard* section, const Invoice& invoice, const InvoiceBundle& bundle)
{
    KeptParts* lines = KeptParts::of(section->findChild<QWidget*>(QStringLiteral("invoiceLines")));
    lines->begin();
    // Keyed by the line's id, so an edited description or price updates the row in place.
    for (const InvoiceLine& line : bundle.lines) {
        auto* row = lines->part<QWidget>(line.id, [] {
            auto* made = new QWidget;
            made->setObjectName(QStringLiteral("invoiceLine"));
            auto* rowLayout = new QHBoxLayout(made);
            rowLayout->setContentsMargins(0, 4, 0, 4);
            auto* description = makeLabel();
            description->setObjectName(QStringLiteral("lineText"));
            description->setWordWrap(true);
            rowLayout->addWidget(description, 1);
            // Aligned to the top, so the amount stays level with the first row of a description
            // that wraps; the description takes the spare width.
            rowLayout->addWidget(new MoneyText, 0, Qt::AlignTop);
            return made;
        });
        setShownText(row->findChild<QLabel*>(QStringLiteral("lineText")), lineText(line));
        // Worked out from the line itself: 3 at 1250 cents shows 3750.
        row->findChild<MoneyText*>()->setCents(line.quantity * line.unitPriceCents);
    }
    lines->end();

    const QList<InvoiceTotalRow> totalRows = invoiceTotalRows(invoice);
    KeptParts* holder = KeptParts::of(section->findChild<QWidget*>(QStringLiteral("invoiceTotalsHolder")));
    holder->begin();
    // The shape is part of the key: when a label, its weight or the number of rows changes, a new
    // SummaryRows is made, while new amounts alone go into the one already there.
    auto* totals = holder->part<SummaryRows>(QStringLiteral("totals"), totalsShape(totalRows), [&totalRows] {
        auto* made = new SummaryRows;
        made->setObjectName(QStringLiteral("invoiceTotals"));
        for (const InvoiceTotalRow& row : totalRows) {
            if (row.bold)
                made->addTotal(row.label);
            else
                made->addRow(row.label);
        }
        return made;
    });
    // Amounts are set by position. This relies on the maker having added one row for each entry of
    // `totalRows` in the same order, bold or not, which the shape in the key guarantees for a kept
    // part too.
    for (int row = 0; row < totalRows.size(); ++row)
        totals->setAmount(row, totalRows.at(row).cents);
    holder->end();
}

// Fills the payments card and adds each row's delete button to `controls`. The rows live directly
// in the card's child, the plain column made in render().
void InvoiceDetailScreen::showPayments(SectionCard* section, const InvoiceBundle& bundle, QList<QWidget*>& controls)
{
    // Refunds are counted as well: two payments and one refund give "Payments (3)".
    section->setTitle(QStringLiteral("Payments (%1)").arg(bundle.payments.size()));
    KeptParts* rows = KeptParts::of(section->child());
    rows->begin();
    if (bundle.payments.isEmpty()) {
        rows->part<QLabel>(QStringLiteral("noPayments"), [] {
            auto* none = makeLabel(QStringLiteral("No payments recorded."));
            none->setObjectName(QStringLiteral("noPayments"));
            return none;
        });
    }
    for (const Payment& payment : bundle.payments) {
        // Keyed by the payment its delete button removes; a refund has its own icon and tone.
        auto* row = rows->part<HistoryRow>(payment.id, payment.isRefund ? QStringLiteral("refund") : QString(),
                                           [this, &payment] {
            auto* made = new HistoryRow(QString(), QString());
            made->setObjectName(QStringLiteral("paymentRow"));
            // The row itself has no action to reach by keyboard; the delete button in it carries
            // the only one.
            made->setFocusPolicy(Qt::NoFocus);
            const ColorRole tone = ColorRole::of(payment.isRefund ? ColorRole::Kind::Danger : ColorRole::Kind::Success);
            const QString icon = payment.isRefund ? QStringLiteral("south_west") : QStringLiteral("north_east");
            // The colour is looked up inside the callback, so the icon can follow a change of
            // theme. Icon and tone are copied, since the callback outlives the payment it was made
            // from.
            bindToTheme(made, [made, icon, tone] { made->setLeadingIcon(icon, roleColor(tone)); });
            QToolButton* remove = makeIconButton(QStringLiteral("delete"), QStringLiteral("Delete payment"));
            remove->setObjectName(QStringLiteral("deletePayment"));
            remove->setIconSize(QSize(18, 18));
            // The id is copied because `payment` is a reference into the bundle of this render,
            // while the click comes later.
            connect(remove, &QToolButton::clicked, this, [this, id = payment.id] { _deletePayment(id); });
            made->addTrailing(remove);
            // The amount ends the row, in the column of the lines' amounts above.
            auto* amount = new MoneyText;
            amount->setObjectName(QStringLiteral("paymentAmount"));
            made->addTrailing(amount);
            return made;
        });
        row->setTitle(paymentTitle(payment));
        row->setSubtitle(paymentSubtitle(payment));
        // The sign is added for display: a refund with an amount of 2000 cents shows as -2000, a
        // payment of the same amount as 2000.
        row->findChild<MoneyText*>(QStringLiteral("paymentAmount"))
            ->setCents(payment.isRefund ? -payment.amountCents : payment.amountCents);
        // Found by name, since a kept row has not been through the maker in this render.
        controls << row->findChild<QToolButton*>(QStringLiteral("deletePayment"));
    }
    rows->end();
}

// Reads the invoice afresh at the time of the click, not as it was when the button was made. With
// no data, or with the invoice gone, the click does nothing.
void InvoiceDetailScreen::_recordPayment()
{
    const std::optional<Invoice>* invoice = m_invoice->state().data();
    if (!invoice || !invoice->has_value())
        return;
    const qint64 balance = (*invoice)->balanceCents();
    // An overpaid invoice passes 0 to the dialog, not its negative balance: -500 becomes 0, while
    // 2500 goes through as it is.
    showRecordPaymentDialog(this, container(), balance < 1 ? 0 : balance, m_invoiceId);
}

// The repository call is only wrapped up here and handed to confirmAndRun() along with the
// question. It gets the invoice's id beside the payment's, as the balance of that invoice changes
// too.
void InvoiceDetailScreen::_deletePayment(const QString& paymentId)
{
    // Captured by reference below, so the container's providers have to outlive the action; the
    // ids are copied, as the task runs after this function has returned.
    Providers& providers = container().providers();
    confirmAndRun({QStringLiteral("Delete this payment?"), QStringLiteral("The invoice balance will be recalculated."),
                   QStringLiteral("Delete"), true, false},
                  [&providers, paymentId, invoiceId = m_invoiceId] {
                      return providers.onDatabase(providers.billingRepoProvider, [paymentId, invoiceId](BillingRepository& repo) {
                          repo.deletePayment(paymentId, invoiceId);
                      });
                  });
}

// Writes the stored status, while the page shows the one from deriveStatus(), so the chip need not
// read the same as the status just set.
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
