#pragma once
#include "data/models/composites.h"
#include "data/models/invoice.h"
#include "features/kit/detail_screen.h"

#include <optional>

namespace tallimor {

class SectionCard;
struct Payment;

// One invoice: its lines and totals, its payments and refunds (each can be deleted), the
// way to record another, "Mark sent" and "Mark refunded", and the PDF.
class InvoiceDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    InvoiceDetailScreen(ProviderContainer& container, const QString& invoiceId, QWidget* parent = nullptr);

private:
    void render();
    static SectionCard* makeLinesSection();
    static void showLines(SectionCard* section, const Invoice& invoice, const InvoiceBundle& bundle);
    void showPayments(SectionCard* section, const InvoiceBundle& bundle, QList<QWidget*>& controls);
    void _recordPayment();
    void _deletePayment(const QString& paymentId);
    void _setStatus(InvoiceStatus status);
    void _exportPdf();

    QString m_invoiceId;
    AsyncProvider<std::optional<Invoice>>* m_invoice;
    AsyncProvider<InvoiceBundle>* m_bundle;
};

} // namespace tallimor
