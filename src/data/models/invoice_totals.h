#pragma once
#include <QList>
#include <QString>

namespace tallimor {

struct Invoice;

// One row of an invoice's totals block.
struct InvoiceTotalRow {
    QString label;
    qint64 cents = 0;
    bool bold = false;

    bool operator==(const InvoiceTotalRow&) const = default;
};

// The totals block an invoice's page and its document show, top to bottom: subtotal, the
// discount taken off and the tax (each only when there is one), total, paid and the
// balance due.
QList<InvoiceTotalRow> invoiceTotalRows(const Invoice& invoice);

} // namespace tallimor
