#pragma once
#include "data/models/inventory_item.h"

#include <QList>
#include <QStringList>

namespace tallimor {

// The items a form rents out or sells, apart from any widget: each item once, in the order
// added, with a quantity of 1 or more and the unit amount it had when added (the forms
// offer no way to change it).
class FormLines {
public:
    struct Line {
        InventoryItem item;
        qint64 quantity = 1;
        qint64 unitCents = 0;

        // unit × quantity × `unitsPerLine`, kept within ±kMaxEstimate.
        qint64 amountCents(qint64 unitsPerLine = 1) const;

        bool operator==(const Line&) const = default;
    };

    const QList<Line>& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QStringList itemIds() const;

    // Appends the item with quantity 1 at `unitCents`; an item already on a line is not
    // added twice.
    bool add(const InventoryItem& item, qint64 unitCents);
    void remove(int index);
    // Never above Money::kMaxQuantity, what an invoice line may hold.
    void increase(int index);
    // Never below 1: a line goes only through remove.
    void decrease(int index);

    // The sum over the lines of unit × quantity × `unitsPerLine`, kept within ±2^62 so
    // absurd quantities cannot overflow an estimate.
    qint64 totalCents(qint64 unitsPerLine = 1) const;
    // The same sum of a per-item amount (a rental's deposit) times the quantity.
    qint64 sumPerItem(qint64 (*amountOf)(const InventoryItem&)) const;

    static constexpr qint64 kMaxEstimate = qint64(1) << 62;

private:
    QList<Line> m_lines;
};

} // namespace tallimor
