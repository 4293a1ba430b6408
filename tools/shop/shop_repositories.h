#pragma once
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"

namespace tallimor::shop {

// Every repository over one database, wired as the program wires them. Synchronous: use it
// on an inline database (or on the database thread).
struct Repositories {
    explicit Repositories(AppDatabase& db)
        : inventory(db), customers(db), settings(db), billing(db),
          rentals(db, inventory, billing, settings), sales(db, inventory, billing, settings),
          dashboard(db, inventory, billing), reservations(db) {}
    InventoryRepository inventory;
    CustomerRepository customers;
    SettingsRepository settings;
    BillingRepository billing;
    RentalRepository rentals;
    SaleRepository sales;
    DashboardRepository dashboard;
    ReservationRepository reservations;
};

} // namespace tallimor::shop
