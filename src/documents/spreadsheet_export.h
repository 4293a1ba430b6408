#pragma once
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/models/invoice.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// The lists as CSV files for a spreadsheet: a header row, amounts as plain decimals
// ("1234.56", "-15.00") so they stay numbers, dates in ISO form, and text typed by people
// guarded so that a spreadsheet never runs it as a formula. UTF-8 without a byte-order mark.
namespace tallimor::spreadsheet {

QByteArray inventoryCsv(const QList<InventoryItem>& items);
QByteArray customersCsv(const QList<Customer>& customers);
// Each invoice with its totals, its balance and the status it derives to now;
// `customerNames` by customer id.
QByteArray invoicesCsv(const QList<Invoice>& invoices, const QHash<QString, QString>& customerNames);

} // namespace tallimor::spreadsheet
