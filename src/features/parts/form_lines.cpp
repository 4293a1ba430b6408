/*
 * Keeps a form's item lines and adds up their estimates: items are matched by id, an index outside
 * the list is ignored, and amounts are clamped instead of overflowing.
 */
#include "features/parts/form_lines.h"

#include "core/money_bounds.h"
#include "core/money_saturated.h"

namespace tallimor {
namespace {

constexpr qint64 kLow = -FormLines::kMaxEstimate;
constexpr qint64 kHigh = FormLines::kMaxEstimate;

} // namespace

qint64 FormLines::Line::amountCents(qint64 unitsPerLine) const
{
    // At 2500 cents, quantity 2 and 3 units per line, this is 15000.
    return Money::saturatedProduct({unitCents, quantity, unitsPerLine}, kLow, kHigh);
}

QStringList FormLines::itemIds() const
{
    QStringList ids;
    for (const Line& line : m_lines)
        ids << line.item.id;
    return ids;
}

bool FormLines::add(const InventoryItem& item, qint64 unitCents)
{
    const bool onALine = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                     [&item](const Line& line) { return line.item.id == item.id; });
    if (onALine)
        return false;
    m_lines.append({item, 1, unitCents});
    return true;
}

void FormLines::remove(int index)
{
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

void FormLines::increase(int index)
{
    if (index >= 0 && index < m_lines.size() && m_lines[index].quantity < Money::kMaxQuantity)
        ++m_lines[index].quantity;
}

void FormLines::decrease(int index)
{
    if (index >= 0 && index < m_lines.size() && m_lines[index].quantity >= 2)
        --m_lines[index].quantity;
}

qint64 FormLines::totalCents(qint64 unitsPerLine) const
{
    qint64 sum = 0;
    // Two lines at the limit of 2^62 would add up to 2^63, one more than a qint64 holds, so each
    // step goes through the saturating sum.
    for (const Line& line : m_lines)
        sum = Money::saturatedSum({sum, line.amountCents(unitsPerLine)}, kLow, kHigh);
    return sum;
}

qint64 FormLines::sumPerItem(qint64 (*amountOf)(const InventoryItem&)) const
{
    qint64 sum = 0;
    // Clamped twice, first the line's product and then the running sum: 5000 on a quantity of 3
    // adds 15000.
    for (const Line& line : m_lines)
        sum = Money::saturatedSum({sum, Money::saturatedProduct({amountOf(line.item), line.quantity}, kLow, kHigh)}, kLow, kHigh);
    return sum;
}

} // namespace tallimor
