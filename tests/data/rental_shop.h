/*
 * Gives a test a temporary database, the repositories built over it and its seeded rows, with
 * shortcuts to check out, pay and read back. Repositories share the one database, so what a
 * checkout or payment writes can be read through the others.
 */
#pragma once
// A shop with one customer and one tent, at a fixed moment, with the repositories a rental
// goes through.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

namespace tallimor::test {

struct RentalShop {
    // Members initialise in declaration order: the database comes before the repositories, those
    // that rentals takes come before it, and the clock is fixed before the seeding.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    CustomerRepository customers{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    RentalRepository rentals{db, inventory, billing, settings};
    ScopedFixedClock clock{localTime(2025, 5, 3, 10, 0)};
    Customer customer = seedCustomer(db, QStringLiteral("Ann Lee"));
    InventoryItem tent = seedItem(db, QStringLiteral("Tent"));

    // The tent for three days at 1500 with a 5000 deposit: a total of 9500.
    Rental rentTent(bool paidNow = true)
    {
        CheckoutRequest request;
        request.customerId = customer.id;
        request.lines = {{tent.id, tent.name, 1, 1500, RateUnit::day}};
        request.startDate = Clock::now();
        request.dueDate = Clock::now().addDays(3);
        request.units = 3;
        request.depositCents = 5000;
        request.paidNow = paidNow;
        return rentals.checkout(request);
    }

    // Reads the row afresh, since the tent member keeps its seeded status. The tent must still
    // exist, as the result is dereferenced unchecked.
    ItemStatus tentStatus() { return inventory.byId(tent.id)->status; }

    void pay(const QString& invoiceId, qint64 amountCents, bool isRefund = false)
    {
        Payment payment;
        payment.invoiceId = invoiceId;
        payment.amountCents = amountCents;
        payment.isRefund = isRefund;
        payment.paidAt = Clock::now();
        billing.addPayment(payment);
    }
};

} // namespace tallimor::test
