#pragma once
#include "data/models/inventory_item.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace tallimor {

// What the check-out form holds and the figures it shows, apart from any widget: the lines
// with their quantities, the period and its billed units, and the estimate.
class CheckoutForm {
public:
    struct Line {
        InventoryItem item;
        qint64 quantity = 1;
        qint64 rateCents = 0; // the item's rental rate when it was added

        bool operator==(const Line&) const = default;
    };

    explicit CheckoutForm(const QDateTime& now);

    const QList<Line>& lines() const { return m_lines; }
    // Appends the item with quantity 1 at its rental rate; an item already on a line is not
    // added twice.
    bool addItem(const InventoryItem& item);
    void removeLine(int index);
    void increase(int index);
    // Never below 1: a line goes only through removeLine.
    void decrease(int index);
    // The deposits of the lines' items times their quantities.
    qint64 itemsDepositCents() const;
    // Whether the item may still be offered: rentable, available and not on a line yet.
    bool offers(const InventoryItem& item) const;

    QDateTime start() const { return m_start; }
    QDateTime due() const { return m_due; }
    // A picked start moves a due date before it to the day after; either date then writes the
    // whole days between them into the units, when there is at least one.
    void pickStart(const QDateTime& start);
    void pickDue(const QDateTime& due);
    QString unitsText() const { return m_unitsText; }
    void setUnitsText(const QString& text) { m_unitsText = text; }

    // The units text read as a whole number; 1 when it is not one.
    qint64 billedUnits() const;
    // Whether the units text is a whole number of at least 1, as the invoice bills it.
    bool unitsAreValid() const;
    qint64 rentalSubtotalCents() const;
    // Subtotal + deposit − discount, never below 0; tax comes with the invoice.
    qint64 estimatedTotalCents(qint64 depositCents, qint64 discountCents) const;

private:
    void unitsFromPeriod();

    QList<Line> m_lines;
    QDateTime m_start;
    QDateTime m_due;
    QString m_unitsText = QStringLiteral("3");
};

} // namespace tallimor
