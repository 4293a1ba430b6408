#pragma once
#include "widgets/history_row.h"

namespace tallimor {

struct Rental;

// A dense row for a rental that needs attention: the customer's name over "Due Sat, May 3".
// In the overdue style a red warning icon leads and the days late ("3d late") trail in red;
// in the plain style a clock icon leads. Clicking it emits clicked(); where it leads is the
// list's business.
class RentalAlertRow : public HistoryRow {
    Q_OBJECT
public:
    enum class Style { Plain, Overdue };

    RentalAlertRow(const Rental& rental, const QString& customerName, Style style, QWidget* parent = nullptr);

    QString rentalId() const { return m_rentalId; }
    // "3d late" in the overdue style, else empty.
    QString lateText() const;

    // The red of overdue rentals.
    static QColor overdueRed();

private:
    QString m_rentalId;
    QLabel* m_late = nullptr;
};

} // namespace tallimor
