/*
 * Shows a list of rentals as clickable rows inside a section card. setAlerts() builds a fresh
 * widget on every call and hands it to setChild(), whether that is the column of rows or the empty
 * text, and a click on a row comes out as rentalChosen() with the rental's id.
 */
#include "features/dashboard/rental_alert_list.h"

#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {

RentalAlertList::RentalAlertList(const QString& title, const QString& emptyText, RentalAlertRow::Style style,
                                 QWidget* parent)
    : SectionCard(title, nullptr, nullptr, parent), m_emptyText(emptyText), m_style(style)
{
    // Starts with the empty text, so the card has content before any alerts arrive.
    setAlerts({});
}

void RentalAlertList::setAlerts(const QList<RentalAlert>& alerts)
{
    if (alerts.isEmpty()) {
        auto* text = makeLabel(m_emptyText);
        text->setObjectName(QStringLiteral("rentalAlertEmpty"));
        text->setFont(textFont(TextRole::BodyMedium));
        bindToTheme(text, [text] { setForeground(text, scheme().onSurfaceVariant); });
        setChild(text);
        return;
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < std::min<qsizetype>(alerts.size(), kMaxRows); ++i) {
        auto* row = new RentalAlertRow(alerts[i].rental, alerts[i].customerName, m_style);
        // The id is copied, as the list passed in need not outlive this call.
        connect(row, &QAbstractButton::clicked, this, [this, id = alerts[i].rental.id] { Q_EMIT rentalChosen(id); });
        column->addWidget(row);
    }
    setChild(list);
}

QList<RentalAlertRow*> RentalAlertList::rows() const
{
    return child() ? child()->findChildren<RentalAlertRow*>() : QList<RentalAlertRow*>();
}

} // namespace tallimor
