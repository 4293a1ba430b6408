#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace tallimor {

// One item to hold, as chosen on the reservation editor.
struct ReservationLine {
    QString itemId;
    QString itemName; // copied into the reservation line
    qint64 quantity = 1;
};

struct ReservationRequest {
    QString customerId;
    QDate firstDay; // pickup day
    QDate lastDay;  // return day
    QList<ReservationLine> lines; // in screen order
    QString notes;
};

} // namespace tallimor
