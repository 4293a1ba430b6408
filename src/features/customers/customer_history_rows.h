#pragma once

namespace tallimor {

class HistoryRow;
struct Invoice;
struct Rental;

// The rows of a customer's history. Each row's clicked() is the caller's to connect; a
// show…Row() function gives a row made for the same record that record as it now stands.

// `_RentalRow`: an event-available icon while active, else a check mark; "Due " and the due
// date; the status label, red when overdue.
HistoryRow* makeRentalRow(const Rental& rental);
void showRentalRow(HistoryRow* row, const Rental& rental);

// The invoice's number, its issue date, its total and the chip of its derived status.
HistoryRow* makeInvoiceRow(const Invoice& invoice);
void showInvoiceRow(HistoryRow* row, const Invoice& invoice);

} // namespace tallimor
