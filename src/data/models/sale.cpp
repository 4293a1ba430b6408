/*
 * Carries a sale between its database row and the Sale record. Reading works by position:
 * columns() gives the names, the caller resolves them to places in the result, and fromRow picks
 * each value through the enum, so enum and name array must list the columns in the same order.
 * Writing goes by column name in toMap, which needs its own entry for a new field.
 */
#include "data/models/sale.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// ColumnCount stays last because it sizes kColumns. A column added here without its name there
// still compiles, leaving an empty name at the end.
enum Column { Id, CustomerId, InvoiceId, Status, SaleDate, Notes, CreatedAt, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("customer_id"),
    QLatin1String("invoice_id"),
    QLatin1String("status"),
    QLatin1String("sale_date"),
    QLatin1String("notes"),
    QLatin1String("created_at"),
};

} // namespace

Sale Sale::fromMap(const Row& row)
{
    return readRecord<Sale>(row);
}

std::span<const QLatin1String> Sale::columns()
{
    return kColumns;
}

Sale Sale::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    Sale s;
    s.id = read::requiredText(row, at[col::Id]);
    s.customerId = read::requiredText(row, at[col::CustomerId]);
    s.invoiceId = read::optionalText(row, at[col::InvoiceId]);
    s.status = read::member<SaleStatus>(row, at[col::Status]);
    s.saleDate = read::requiredDate(row, at[col::SaleDate]);
    s.notes = read::text(row, at[col::Notes]);
    s.createdAt = read::timestamp(row, at[col::CreatedAt]);
    return s;
}

Row Sale::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("invoice_id"), write::text(invoiceId)},
        {QStringLiteral("status"), tallimor::name(status)},
        {QStringLiteral("sale_date"), write::date(saleDate)},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("created_at"), write::date(createdAt)},
    };
}

} // namespace tallimor
