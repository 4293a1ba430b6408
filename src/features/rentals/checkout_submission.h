#pragma once
#include "data/models/availability.h"
#include "data/models/customer.h"
#include "data/models/rental.h"
#include "data/repositories/rental_requests.h"

#include <QFuture>
#include <exception>

namespace tallimor {

class Providers;

// What a check-out left behind: the rental, which is stored once it is here, and the
// failure of the agreement step after it, if any. The agreement comes after the check-out
// has committed, so its failure must not hide a rental that exists.
struct CheckoutOutcome {
    Rental rental;
    std::exception_ptr agreementError;
    // Units reserved by others the rental would take: nothing was stored, and the same
    // submission with allowShortage rents them anyway.
    QList<ItemAvailability> shortages = {};
};

// What is checked out: a walk-in rental, or the pickup of a reservation.
struct CheckoutTarget {
    std::optional<QString> reservationId;
    bool allowShortage = false;
};

// Checks the rental out and, when asked and a template exists, prepares its unsigned
// agreement from the default template, both on the database thread. The future fails only
// when the check-out itself failed (nothing stored then but the reserved invoice number).
QFuture<CheckoutOutcome> submitCheckout(Providers& providers, const CheckoutRequest& request,
                                        const Customer& customer, bool prepareAgreement,
                                        const CheckoutTarget& target = {});

} // namespace tallimor
