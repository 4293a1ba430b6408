/*
 * Turns rental models into the line text and card subtitle that screens show, and computes a
 * line's amount from the same rate, units and quantity.
 */
#include "features/rentals/rental_texts.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "core/money_saturated.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"

namespace tallimor {

QString rentalLineText(const RentalItem& item)
{
    QString text = Money::format(item.rateCents) + QLatin1Char(' ') + label(item.rateUnit) + QStringLiteral(" \u00d7 ")
        + QString::number(item.units);
    if (item.quantity >= 2)
        text += QStringLiteral(" \u00d7 ") + QString::number(item.quantity);
    return text;
}

qint64 rentalLineAmountCents(const RentalItem& item)
{
    // The bounds apply to the product of all three factors: 1500 cents × 2 units × a quantity of 3
    // gives 9000, and a product past kMaxAmountCents yields that limit instead of overflowing.
    return Money::saturatedProduct({item.rateCents, item.units, item.quantity}, -Money::kMaxAmountCents,
                                   Money::kMaxAmountCents);
}

QString rentalCardSubtitle(const Rental& rental, int lineCount)
{
    return QString::number(lineCount) + QStringLiteral(" item(s) \u2022 ")
        + (rental.isOverdue() ? QStringLiteral("Overdue ") : QStringLiteral("Due "))
        + dates::formatDayMonth(rental.dueDate);
}

} // namespace tallimor
