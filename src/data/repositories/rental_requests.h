#pragma once
#include "data/models/enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tallimor {

// One item to rent, as chosen on the check-out screen.
struct CheckoutLine {
    QString itemId;
    QString itemName;   // copied into the rental line and the invoice line
    qint64 quantity = 1;
    qint64 rateCents = 0;
    RateUnit rateUnit = RateUnit::day;
};

struct CheckoutRequest {
    QString customerId;
    QList<CheckoutLine> lines;  // in screen order
    QDateTime startDate;
    QDateTime dueDate;          // also the invoice's due date
    qint64 units = 1;           // billed units per item; below 1 bills as 1
    qint64 depositCents = 0;
    qint64 discountCents = 0;
    QString conditionOut;
    QString notes;
    bool paidNow = false;       // record the whole total as paid in cash
};

struct ReturnRequest {
    QString rentalId;
    QString conditionIn;
    qint64 lateFeeCents = 0;
    qint64 damageFeeCents = 0;
    qint64 depositRefundCents = 0;
    bool toUnavailable = false; // send the items to repair instead of back to stock
};

} // namespace tallimor
