#pragma once
#include "data/models/inventory_item.h"
#include "features/parts/form_lines.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace tallimor {

// What the check-out form holds and the figures it shows, apart from any widget: the lines
// with their quantities, the period and its billed units, and the estimate.
class CheckoutForm {
public:
    // The unit amount of a line is the item's rental rate when it was added.
    using Line = FormLines::Line;

    explicit CheckoutForm(const QDateTime& now);

    const QList<Line>& lines() const { return m_lines.lines(); }
    FormLines& formLines() { return m_lines; }
    // Appends the item with quantity 1 at its rental rate; an item already on a line is not
    // added twice.
    bool addItem(const InventoryItem& item);
    void removeLine(int index) { m_lines.remove(index); }
    void increase(int index) { m_lines.increase(index); }
    // Never below 1: a line goes only through removeLine.
    void decrease(int index) { m_lines.decrease(index); }
    // The deposits of the lines' items times their quantities.
    qint64 itemsDepositCents() const;
    // Whether the item may still be offered: rentable, available and not on a line yet.
    bool offers(const InventoryItem& item) const;

    QDateTime start() const { return m_start; }
    QDateTime due() const { return m_due; }
    // A picked start moves a due day before its day to the day after; either date then writes
    // the whole days between them into the units, when there is at least one.
    void pickStart(const QDateTime& start);
    void pickDue(const QDateTime& due);
    // Days as the date buttons show them: a start kept from the opening carries its time of
    // day and a picked due date midnight, so the same day must not count as before.
    bool dueBeforeStart() const { return m_due.date() < m_start.date(); }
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

    FormLines m_lines;
    QDateTime m_start;
    QDateTime m_due;
    QString m_unitsText = QStringLiteral("3");
};

} // namespace tallimor
