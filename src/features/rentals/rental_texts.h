#pragma once
#include <QString>

namespace tallimor {

struct Rental;
struct RentalItem;

// "USD15.00 per day × 2 × 3": the rate, its unit, the billed units and, from two on, the
// quantity.
QString rentalLineText(const RentalItem& item);
// rate × units × quantity, kept within the amount bounds.
qint64 rentalLineAmountCents(const RentalItem& item);
// "2 item(s) • Overdue Sat, May 3" or "… • Due Sat, May 3".
QString rentalCardSubtitle(const Rental& rental, int lineCount);

} // namespace tallimor
