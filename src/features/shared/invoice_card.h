#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class ProviderContainer;
class SectionCard;
struct Invoice;

// The width of the invoice card's label column, for other cards on the page to line up with.
inline constexpr int kInvoiceLabelWidth = 110;

// What an invoice's card counts out: Total, Paid and Balance; or, before them, the Subtotal
// and the Discount and Tax when there are any.
enum class InvoiceFigures { Totals, Breakdown };

// The card "Invoice <number>" on the page of the rental or sale it bills: the derived
// status as its chip, the figures, then "Open invoice" (handed to `open`) and "Record
// payment" side by side at equal widths. Record payment is offered only while something is
// owed, and opens the payment dialog over `page` with the balance.
SectionCard* makeInvoiceCard(QWidget* page, ProviderContainer& container, const Invoice& invoice,
                             InvoiceFigures figures, const std::function<void(const QString& location)>& open);

} // namespace tallimor
