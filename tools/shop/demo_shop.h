#pragma once
#include <QString>

namespace tallimor {
class AppDatabase;
}

namespace tallimor::shop {

// Records of the demo shop worth opening first: each has plenty to show.
struct DemoShowcase {
    QString rentalId;   // out, overdue and unpaid, with a signed agreement
    QString customerId; // that rental's customer, who owes on two invoices
    QString itemId;     // out on that rental
    QString saleId;     // a discounted sale, partly paid
    QString invoiceId;  // an event rental's invoice: several lines, a deposit, a payment
    // Rentals in the other states the screens show: due today, due in a few days, back
    // late with fees, cancelled.
    QString rentalDueTodayId;
    QString rentalOnTimeId;
    QString rentalReturnedId;
    QString rentalCancelledId;
    // A rental whose agreement is prepared but not signed yet.
    QString rentalUnsignedAgreementId;
    // Reservations: chairs and tables for next week (the chairs partly out now), and one in
    // each other state the screens show.
    QString reservationId;
    QString reservationPickupTodayId;
    QString reservationLateId;
    QString reservationMissedId;
    QString reservationOverbookedId; // the kayak still out overdue: also at risk
    QString reservationPickedUpId;
    QString reservationCancelledId;
};

// Fills an empty shop database with the demo shop: its business profile, its stock and
// customers, and five months of rentals, returns, sales and payments up to today
// (Clock::now()), all made through the repositories and the same on every run. Signature
// images go to `filesFolder`.
DemoShowcase buildDemoShop(AppDatabase& db, const QString& filesFolder);

} // namespace tallimor::shop
