#pragma once
#include "data/models/enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tallimor {

// One sold item; `priceCents` is the unit price.
struct SaleLine {
    QString itemId;
    QString itemName;   // the name at the time of sale
    qint64 quantity = 1;
    qint64 priceCents = 0;
};

struct SaleRequest {
    QString customerId;
    QList<SaleLine> lines;      // in screen order
    QDateTime saleDate;         // also the invoice's due date
    qint64 discountCents = 0;
    QString notes;
    bool paidNow = false;       // paid in full at the point of sale
    PaymentMethod method = PaymentMethod::cash; // only with paidNow
};

} // namespace tallimor
