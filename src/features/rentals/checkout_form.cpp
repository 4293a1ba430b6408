/*
 * Holds the state and arithmetic of a check-out without any widget. Picked dates rewrite the
 * billed units, and the units text feeds the subtotal and estimate each time they are asked for,
 * so no total is stored that could go stale.
 */
#include "features/rentals/checkout_form.h"

#include "core/money_saturated.h"

namespace tallimor {
namespace {
constexpr qint64 kSecondsPerDay = 86400;
} // namespace

CheckoutForm::CheckoutForm(const QDateTime& now) : m_start(now), m_due(now.addSecs(3 * kSecondsPerDay)) {}

bool CheckoutForm::addItem(const InventoryItem& item)
{
    return m_lines.add(item, item.rentalRateCents);
}

qint64 CheckoutForm::itemsDepositCents() const
{
    return m_lines.sumPerItem([](const InventoryItem& item) { return item.depositCents; });
}

bool CheckoutForm::offers(const InventoryItem& item) const
{
    if (item.rentalRateCents < 1 || item.status != ItemStatus::available)
        return false;
    return !m_lines.itemIds().contains(item.id);
}

void CheckoutForm::pickStart(const QDateTime& start)
{
    m_start = start;
    // Start May 10 with due May 7 moves the due date to May 11, and the units become 1.
    if (dueBeforeStart())
        m_due = m_start.addSecs(kSecondsPerDay);
    unitsFromPeriod();
}

void CheckoutForm::pickDue(const QDateTime& due)
{
    m_due = due;
    unitsFromPeriod();
}

void CheckoutForm::unitsFromPeriod()
{
    // Whole days, truncated: opened at 14:00 and due at midnight three days on is 2.
    const qint64 days = m_start.secsTo(m_due) / kSecondsPerDay;
    // Less than a full day keeps the old text: from 14:00 to the next midnight is 0 days, so "3"
    // stays.
    if (days > 0)
        m_unitsText = QString::number(days);
}

qint64 CheckoutForm::billedUnits() const
{
    bool ok = false;
    const qint64 units = m_unitsText.trimmed().toLongLong(&ok);
    // Empty or unreadable text counts as 1, but "0" parses and comes back as 0; unitsAreValid
    // tells them apart.
    return ok ? units : 1;
}

bool CheckoutForm::unitsAreValid() const
{
    bool ok = false;
    const qint64 units = m_unitsText.trimmed().toLongLong(&ok);
    return ok && units >= 1;
}

qint64 CheckoutForm::rentalSubtotalCents() const
{
    return m_lines.totalCents(billedUnits());
}

qint64 CheckoutForm::estimatedTotalCents(qint64 depositCents, qint64 discountCents) const
{
    return Money::saturatedSum({rentalSubtotalCents(), depositCents}, {discountCents}, 0, FormLines::kMaxEstimate);
}

} // namespace tallimor
