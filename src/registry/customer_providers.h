#pragma once
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// The customer list, each customer, what they owe, their rentals and invoices.
// Reached through Providers::customers(); a screen includes only the areas it uses.
class CustomerProviders {
public:
    explicit CustomerProviders(Providers& shop);

    // No screen watches it (see above).
    AsyncFamily<std::optional<QString>, QList<Customer>> customerListProvider;
    AsyncFamily<QString, std::optional<Customer>> customerProvider;
    AsyncFamily<QString, qint64> customerBalanceProvider;
    // One customer's rentals and invoices (by customer id), in the orders of the lists.
    AsyncFamily<QString, QList<Rental>> customerRentalsProvider;
    AsyncFamily<QString, QList<Invoice>> customerInvoicesProvider;
};

} // namespace tallimor
