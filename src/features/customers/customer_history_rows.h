#pragma once

namespace tallimor {

class HistoryRow;
struct Invoice;
struct Rental;

// The rows of a customer's history. Each row's clicked() is the caller's to connect.

// `_RentalRow`: an event-available icon while active, else a check mark; "Due " and the due
// date; the status label, red when overdue.
HistoryRow* makeRentalRow(const Rental& rental);

// The invoice's number, its issue date, its total and the chip of its derived status.
HistoryRow* makeInvoiceRow(const Invoice& invoice);

} // namespace tallimor
