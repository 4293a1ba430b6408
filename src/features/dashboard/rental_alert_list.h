#pragma once
#include "data/models/composites.h"
#include "features/dashboard/rental_alert_row.h"
#include "widgets/section_card.h"

namespace tallimor {

// One of the dashboard's alert cards: a row for each of the first six rentals it is given,
// or the empty text in the outline colour.
class RentalAlertList : public SectionCard {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 6;

    RentalAlertList(const QString& title, const QString& emptyText, RentalAlertRow::Style style,
                    QWidget* parent = nullptr);

    void setAlerts(const QList<RentalAlert>& alerts);
    QList<RentalAlertRow*> rows() const;

Q_SIGNALS:
    void rentalChosen(const QString& rentalId);

private:
    QString m_emptyText;
    RentalAlertRow::Style m_style;
};

} // namespace tallimor
