/*
 * Wires the program's shared objects together: the database, the repositories over it, the session
 * and the backup service. The members hold factories that call back into the registry, so asking
 * for one object builds the others it depends on. The area classes are created last and load their
 * data through these repositories. The session controller gets a callback that raises the refresh
 * tick, which makes the data providers load again.
 */
#include "registry/providers.h"
#include "registry/reservation_providers.h"
#include "registry/dashboard_providers.h"
#include "registry/agreement_providers.h"
#include "registry/sale_providers.h"
#include "registry/invoice_providers.h"
#include "registry/rental_providers.h"
#include "registry/customer_providers.h"
#include "registry/inventory_providers.h"

#include "auth/auth_controller.h"
#include "auth/supabase_auth_service.h"
#include "auth/supabase_client.h"
#include "core/clock.h"
#include "providers/change_counter.h"
#include "backups/backup_service.h"

#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/kept_revenue.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"

#include <algorithm>
#include <stdexcept>

namespace tallimor {

Providers::Providers(std::shared_ptr<AppDatabase> database, IntStateProvider& refreshTick)
    : appDatabaseProvider([database = std::move(database)] {
          // Checked inside the factory, so a registry can be built without a database and throws
          // only when the database is asked for.
          if (!database)
              throw std::logic_error("appDatabaseProvider must be overridden");
          return database;
      }),
      refreshTickProvider(refreshTick),
      settingsRepoProvider([this] { return std::make_shared<SettingsRepository>(appDatabase()); }),
      inventoryRepoProvider([this] { return std::make_shared<InventoryRepository>(appDatabase()); }),
      customerRepoProvider([this] { return std::make_shared<CustomerRepository>(appDatabase()); }),
      billingRepoProvider([this] { return std::make_shared<BillingRepository>(appDatabase()); }),
      rentalRepoProvider([this] {
          // The shared pointers of the collaborators live as long as the registry.
          return std::make_shared<RentalRepository>(appDatabase(), *inventoryRepoProvider.get(),
                                                    *billingRepoProvider.get(), *settingsRepoProvider.get());
      }),
      saleRepoProvider([this] {
          // These are the same repository instances that the rental repository uses, passed by
          // reference; the registry's providers keep them alive.
          return std::make_shared<SaleRepository>(appDatabase(), *inventoryRepoProvider.get(),
                                                  *billingRepoProvider.get(), *settingsRepoProvider.get());
      }),
      agreementRepoProvider([this] { return std::make_shared<AgreementRepository>(appDatabase()); }),
      dashboardRepoProvider([this] {
          return std::make_shared<DashboardRepository>(appDatabase(), *inventoryRepoProvider.get(), *billingRepoProvider.get());
      }),
      reservationRepoProvider([this] { return std::make_shared<ReservationRepository>(appDatabase()); }),
      businessProfileProvider(refreshTick, [this] {
          return onDatabase(settingsRepoProvider, [](SettingsRepository& repo) { return repo.get(); });
      }),
      // The closed months are kept between refreshes and read again only when written.
      authServiceProvider([this]() -> std::shared_ptr<AuthService> {
          SupabaseClient* client = SupabaseClient::instance();
          if (!client)
              throw std::logic_error("The account service client has not been initialised");
          // The service borrows the client by reference but shares ownership of the database.
          return std::make_shared<SupabaseAuthService>(*client, appDatabaseProvider.get());
      }),
      authControllerProvider([this] {
          return std::make_shared<AuthController>(authServiceProvider.get(), appDatabaseProvider.get(), [this] {
              // Raises the tick by one, say from 4 to 5, so data loaded before is read again. The
              // callback uses the registry, so it must not run after the registry is gone.
              refreshTickProvider.set(refreshTickProvider.value() + 1);
          });
      }),
      authListenableProvider([this] {
          auto counter = std::make_shared<ChangeCounter>();
          // Asking for the counter also builds the controller. The first get() yields the shared
          // pointer and the second the raw object that connect needs. Qt drops the connection when
          // either end is destroyed.
          QObject::connect(authControllerProvider.get().get(), &Watchable::changed, counter.get(), &ChangeCounter::bump);
          return counter;
      }),
      backupServiceProvider([this] {
          return std::make_shared<BackupService>(appDatabaseProvider.get(), BackupService::shopFolders(appDatabase()));
      })
{
    // The areas are built in the body because their constructors read the tick provider from this
    // registry, and their loaders use its repositories; by now all of those members are
    // initialised.
    m_inventory = std::make_unique<InventoryProviders>(*this);
    m_customers = std::make_unique<CustomerProviders>(*this);
    m_rentals = std::make_unique<RentalProviders>(*this);
    m_invoices = std::make_unique<InvoiceProviders>(*this);
    m_sales = std::make_unique<SaleProviders>(*this);
    m_agreements = std::make_unique<AgreementProviders>(*this);
    m_dashboard = std::make_unique<DashboardProviders>(*this);
    m_reservations = std::make_unique<ReservationProviders>(*this);
}

// Defined here, where the area classes are complete types, because unique_ptr needs that to delete
// them. The areas are declared last in the class, so they are destroyed before the repository
// providers their loaders use.
Providers::~Providers() = default;

} // namespace tallimor
