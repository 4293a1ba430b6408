#pragma once
#include "widgets/section_card.h"

#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;

namespace tallimor {

class DetailRows;
class ProviderContainer;
class StatusChip;
struct Invoice;

// The width of the invoice card's label column, for other cards on the page to line up with.
inline constexpr int kInvoiceLabelWidth = 110;

// What an invoice's card counts out: Total, Paid and Balance; or, before them, the Subtotal
// and the Discount and Tax when there are any.
enum class InvoiceFigures { Totals, Breakdown };

// The card "Invoice <number>" on the page of the rental or sale it bills: the derived
// status as its chip, the figures, then "Open invoice" (handed to `open`) and "Record
// payment" side by side at equal widths. Record payment is offered only while something is
// owed, and opens the payment dialog over `page` with the balance. setInvoice() shows the
// invoice as it now stands in the same widgets.
class InvoiceCard : public SectionCard {
    Q_OBJECT
public:
    InvoiceCard(QWidget* page, ProviderContainer& container, InvoiceFigures figures,
                std::function<void(const QString& location)> open);

    void setInvoice(const Invoice& invoice);

private:
    void recordPayment();

    QPointer<QWidget> m_page;
    ProviderContainer& m_container;
    InvoiceFigures m_figures;
    DetailRows* m_rows;
    QPushButton* m_recordPayment;
    StatusChip* m_chip;
    QString m_invoiceId;
    qint64 m_balanceCents = 0;
};

} // namespace tallimor
