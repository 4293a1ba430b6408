#pragma once
#include "data/executor.h"

namespace tallimor {

// A row of invoice_lines. `kind` is free text: "rental", "sale", "deposit" or "fee".
struct InvoiceLine {
    QString id;
    QString invoiceId;
    QString description;
    qint64 quantity = 1;
    qint64 unitPriceCents = 0;
    QString kind = QStringLiteral("rental");

    static InvoiceLine fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const InvoiceLine&) const = default;
};

} // namespace tallimor
