#pragma once
#include "data/executor.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of invoice_lines. `kind` is free text: "rental", "sale", "deposit" or "fee".
struct InvoiceLine {
    QString id;
    QString invoiceId;
    QString description;
    qint64 quantity = 1;
    qint64 unitPriceCents = 0;
    QString kind = QStringLiteral("rental");

    // Its columns, each described once (invoice_line.cpp).
    static const RecordTable<InvoiceLine>& table();
    static InvoiceLine fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static InvoiceLine fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const InvoiceLine&) const = default;
};

} // namespace tallimor
