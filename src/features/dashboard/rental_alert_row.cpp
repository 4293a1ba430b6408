/*
 * Lays out one rental as a history row: the customer's name and the due date go to the base class,
 * and the icon and the late label are added according to the style.
 */
#include "features/dashboard/rental_alert_row.h"

#include "core/dates.h"
#include "data/models/rental.h"
#include "widgets/plain_label.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <cstdlib>

namespace tallimor {

RentalAlertRow::RentalAlertRow(const Rental& rental, const QString& customerName, Style style, QWidget* parent)
    : HistoryRow(customerName, QStringLiteral("Due ") + dates::formatDayMonth(rental.dueDate), parent)
    , m_rentalId(rental.id)
{
    setObjectName(QStringLiteral("rentalAlertRow"));
    if (style == Style::Plain) {
        setLeadingIcon(QStringLiteral("schedule"));
        // m_late stays null in this style, and lateText() tests for that.
        return;
    }
    // The label drops the sign of daysUntilDue(): -3 reads "3d late", and so would 3, so this
    // style suits only rentals past their due date.
    setLeadingIcon(QStringLiteral("warning"), overdueRed());
    // Whole calendar days, counted from today whatever the hour.
    m_late = makeLabel(QString::number(std::abs(rental.daysUntilDue())) + QStringLiteral("d late"));
    m_late->setObjectName(QStringLiteral("rentalAlertLate"));
    m_late->setFont(textFont(TextRole::LabelLarge, QFont::Bold));
    // A style sheet of its own: a palette colour did not survive inside the row.
    bindToTheme(m_late, [late = m_late] {
        late->setStyleSheet(QStringLiteral("color: %1;").arg(shownColor(overdueRed()).name()));
    });
    addTrailing(m_late);
}

QString RentalAlertRow::lateText() const { return m_late ? m_late->text() : QString(); }

QColor RentalAlertRow::overdueRed() { return QColor(0xC6, 0x28, 0x28); }

} // namespace tallimor
