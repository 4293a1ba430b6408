/*
 * Keeps the item lines of a form, at most one per item id as added here, and estimates their
 * amounts. Products and sums are formed in 128 bits and clamped to kMaxEstimate either way before
 * they return to 64 bits.
 */
#include "features/shared/form_lines.h"

#include "core/money_bounds.h"

#include <algorithm>

namespace tallimor {
namespace {

qint64 clamped(__int128 value)
{
    return static_cast<qint64>(std::clamp<__int128>(value, -FormLines::kMaxEstimate, FormLines::kMaxEstimate));
}

} // namespace

qint64 FormLines::Line::amountCents(qint64 unitsPerLine) const
{
    // The cast on the first factor makes the whole product 128 bits wide.
    return clamped(__int128(unitCents) * quantity * unitsPerLine);
}

QStringList FormLines::itemIds() const
{
    QStringList ids;
    for (const Line& line : m_lines)
        ids << line.item.id;
    return ids;
}

// A second add of the same item returns false and leaves its quantity and price alone.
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
    // Stops at 1, so a line disappears only through remove.
    if (index >= 0 && index < m_lines.size() && m_lines[index].quantity >= 2)
        --m_lines[index].quantity;
}

qint64 FormLines::totalCents(qint64 unitsPerLine) const
{
    qint64 sum = 0;
    // Clamping after each line keeps the running sum within bounds.
    for (const Line& line : m_lines)
        sum = clamped(__int128(sum) + line.amountCents(unitsPerLine));
    return sum;
}

qint64 FormLines::sumPerItem(qint64 (*amountOf)(const InventoryItem&)) const
{
    qint64 sum = 0;
    for (const Line& line : m_lines)
        sum = clamped(__int128(sum) + clamped(__int128(amountOf(line.item)) * line.quantity));
    return sum;
}

} // namespace tallimor
