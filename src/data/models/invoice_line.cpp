/*
 * Converts rows of invoice_lines to InvoiceLine values and back, with the col enum tying each
 * field to its place in kColumns.
 */
#include "data/models/invoice_line.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, InvoiceId, Description, Quantity, UnitPriceCents, Kind, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("invoice_id"),
    QLatin1String("description"),
    QLatin1String("quantity"),
    QLatin1String("unit_price_cents"),
    QLatin1String("kind"),
};

} // namespace

InvoiceLine InvoiceLine::fromMap(const Row& row)
{
    return readRecord<InvoiceLine>(row);
}

std::span<const QLatin1String> InvoiceLine::columns()
{
    // The span points into a constant with static lifetime, so callers may keep it.
    return kColumns;
}

// A line without a text id or invoice id throws RecordError instead of yielding a half-filled
// record.
InvoiceLine InvoiceLine::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    InvoiceLine l;
    l.id = read::requiredText(row, at[col::Id]);
    l.invoiceId = read::requiredText(row, at[col::InvoiceId]);
    l.description = read::text(row, at[col::Description]);
    // A quantity that is NULL or not stored as an integer counts as one piece, while a stored 0
    // stays 0.
    l.quantity = read::integer(row, at[col::Quantity], 1);
    l.unitPriceCents = read::integer(row, at[col::UnitPriceCents], 0);
    // Only a null text becomes "rental"; an empty one is kept.
    l.kind = read::text(row, at[col::Kind], QStringLiteral("rental"));
    return l;
}

Row InvoiceLine::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("invoice_id"), invoiceId},
        {QStringLiteral("description"), description},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit_price_cents"), unitPriceCents},
        {QStringLiteral("kind"), kind},
    };
}

} // namespace tallimor
