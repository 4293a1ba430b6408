#include "features/rentals/checkout_form.h"

#include <algorithm>

namespace tallimor {
namespace {
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kMaxEstimate = qint64(1) << 62;

// The product clamped to the estimate's range, so absurd quantities cannot overflow it.
qint64 clampedProduct(qint64 a, qint64 b, qint64 c)
{
    const __int128 product = static_cast<__int128>(a) * b * c;
    return static_cast<qint64>(std::clamp<__int128>(product, -kMaxEstimate, kMaxEstimate));
}
} // namespace

CheckoutForm::CheckoutForm(const QDateTime& now) : m_start(now), m_due(now.addSecs(3 * kSecondsPerDay)) {}

bool CheckoutForm::addItem(const InventoryItem& item)
{
    const bool onALine = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                     [&item](const Line& line) { return line.item.id == item.id; });
    if (onALine)
        return false;
    m_lines.append({item, 1, item.rentalRateCents});
    return true;
}

void CheckoutForm::removeLine(int index)
{
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

void CheckoutForm::increase(int index)
{
    if (index >= 0 && index < m_lines.size())
        ++m_lines[index].quantity;
}

void CheckoutForm::decrease(int index)
{
    if (index >= 0 && index < m_lines.size() && m_lines[index].quantity >= 2)
        --m_lines[index].quantity;
}

qint64 CheckoutForm::itemsDepositCents() const
{
    qint64 sum = 0;
    for (const Line& line : m_lines)
        sum = std::clamp<qint64>(sum + clampedProduct(line.item.depositCents, line.quantity, 1), -kMaxEstimate,
                                 kMaxEstimate);
    return sum;
}

bool CheckoutForm::offers(const InventoryItem& item) const
{
    if (item.rentalRateCents < 1 || item.status != ItemStatus::available)
        return false;
    return std::none_of(m_lines.cbegin(), m_lines.cend(), [&item](const Line& line) { return line.item.id == item.id; });
}

void CheckoutForm::pickStart(const QDateTime& start)
{
    m_start = start;
    if (m_due < m_start)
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
    if (days > 0)
        m_unitsText = QString::number(days);
}

qint64 CheckoutForm::billedUnits() const
{
    bool ok = false;
    const qint64 units = m_unitsText.trimmed().toLongLong(&ok);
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
    qint64 sum = 0;
    for (const Line& line : m_lines)
        sum = std::clamp<qint64>(sum + clampedProduct(line.rateCents, line.quantity, billedUnits()), -kMaxEstimate,
                                 kMaxEstimate);
    return sum;
}

qint64 CheckoutForm::estimatedTotalCents(qint64 depositCents, qint64 discountCents) const
{
    const __int128 total = static_cast<__int128>(rentalSubtotalCents()) + depositCents - discountCents;
    return static_cast<qint64>(std::clamp<__int128>(total, 0, kMaxEstimate));
}

} // namespace tallimor
