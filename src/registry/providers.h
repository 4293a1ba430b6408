#pragma once
#include "data/app_database.h"
#include "data/models/business_profile.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"
#include "providers/int_state_provider.h"
#include "providers/plain_provider.h"
#include "registry/booking_queries.h"

#include <memory>

namespace tallimor {

class AgreementRepository;
class AuthController;
class BackupService;
class AuthService;
class BillingRepository;
class CustomerRepository;
class DashboardRepository;
class InventoryRepository;
class RentalRepository;
class ReservationRepository;
class SaleRepository;
class SettingsRepository;
class ChangeCounter;

// Every provider of the program, one member each, named as screens know them. Reach it
// through ProviderContainer::providers().
//
// The registry is the one place that wires the session: it builds the account service and
// the controller from its own providers. The session code (auth/) uses only the generic
// provider kinds (AsyncNotifier, whenFinished, finished_future.h), never this registry, so
// the include graph runs one way: registry → auth → provider kinds.
//
// Adding a provider takes a member declared in place, below the ones it uses. A
// repository is a plain provider built once over the open database:
//
//     RepositoryProvider<CustomerRepository> customerRepoProvider{
//         [this] { return std::make_shared<CustomerRepository>(appDatabase()); }};
//
// A data provider (watches the tick) or family lives in its area's class
// (registry/<area>_providers.h, reached as providers.sales()), so a change to one area's
// records rebuilds only the screens of that area. It runs one repository call on the
// database thread through onDatabase, so the UI thread never waits on SQLite:
//
//     saleListProvider(shop.refreshTickProvider, [&shop] {
//         return shop.onDatabase(shop.saleRepoProvider, [](SaleRepository& repo) { return repo.all(); });
//     }),
//
//     customerProvider(shop.refreshTickProvider, [&shop](const QString& id) {
//         return shop.onDatabase(shop.customerRepoProvider, [id](CustomerRepository& repo) { return repo.byId(id); });
//     }),
//
// Any loader returning a fresh QFuture<T> works, e.g. a trivial one for a fixed value:
//
//     answerProvider(shop.refreshTickProvider, [] { return QtFuture::makeReadyFuture(42); }),
//
// A screen includes the area's header, watches an entry and reads its state:
//
//     AsyncProvider<…>* customer = providers.customers().customerProvider(id);
//     customer->watch(this, [this, customer] { show(customer->state()); });
class InventoryProviders;
class CustomerProviders;
class RentalProviders;
class InvoiceProviders;
class SaleProviders;
class AgreementProviders;
class DashboardProviders;
class ReservationProviders;
class Providers {
public:
    Providers(std::shared_ptr<AppDatabase> database, IntStateProvider& refreshTick);
    ~Providers();
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;

    // Throws std::logic_error "appDatabaseProvider must be overridden" without the override.
    AppDatabase& appDatabase() const { return *appDatabaseProvider.get(); }

    // Runs call(repository) on the database thread; the future carries its result or
    // exception.
    template <typename Repository, typename Call>
    auto onDatabase(const RepositoryProvider<Repository>& repositoryProvider, Call call) const
    {
        return appDatabase().run([repository = repositoryProvider.get(), call = std::move(call)](AppDatabase&) {
            return call(*repository);
        });
    }

    PlainProvider<std::shared_ptr<AppDatabase>> appDatabaseProvider;
    IntStateProvider& refreshTickProvider;

    // Repositories: built once, never watch the tick.
    RepositoryProvider<SettingsRepository> settingsRepoProvider;
    RepositoryProvider<InventoryRepository> inventoryRepoProvider;
    RepositoryProvider<CustomerRepository> customerRepoProvider;
    RepositoryProvider<BillingRepository> billingRepoProvider;
    RepositoryProvider<RentalRepository> rentalRepoProvider;
    RepositoryProvider<SaleRepository> saleRepoProvider;
    RepositoryProvider<AgreementRepository> agreementRepoProvider;
    RepositoryProvider<DashboardRepository> dashboardRepoProvider;
    RepositoryProvider<ReservationRepository> reservationRepoProvider;

    // Data: every one watches the tick. The five whole lists (inventoryListProvider, …,
    // saleListProvider) are watched by no screen: the list screens read keyset pages of
    // their own (PagedListModel). They are kept for callers that want a whole list at once.
    AsyncProvider<BusinessProfile> businessProfileProvider;

    // The session. Each is built on first use, so a container that never touches the
    // session needs no account service client. The service runs over the client made at
    // start-up (SupabaseClient::initialize); the controller starts restoring the session
    // when first built; the counter goes up on every change of the controller's state.
    PlainProvider<std::shared_ptr<AuthService>> authServiceProvider;
    PlainProvider<std::shared_ptr<AuthController>> authControllerProvider;
    PlainProvider<std::shared_ptr<ChangeCounter>> authListenableProvider;

    // Backups and restores of the shop, with the images folder, in the documents folder.
    PlainProvider<std::shared_ptr<BackupService>> backupServiceProvider;

    // The data of each area, in a header of its own (registry/<area>_providers.h).
    InventoryProviders& inventory() const { return *m_inventory; }
    CustomerProviders& customers() const { return *m_customers; }
    RentalProviders& rentals() const { return *m_rentals; }
    InvoiceProviders& invoices() const { return *m_invoices; }
    SaleProviders& sales() const { return *m_sales; }
    AgreementProviders& agreements() const { return *m_agreements; }
    DashboardProviders& dashboard() const { return *m_dashboard; }
    ReservationProviders& reservations() const { return *m_reservations; }

private:
    std::unique_ptr<InventoryProviders> m_inventory;
    std::unique_ptr<CustomerProviders> m_customers;
    std::unique_ptr<RentalProviders> m_rentals;
    std::unique_ptr<InvoiceProviders> m_invoices;
    std::unique_ptr<SaleProviders> m_sales;
    std::unique_ptr<AgreementProviders> m_agreements;
    std::unique_ptr<DashboardProviders> m_dashboard;
    std::unique_ptr<ReservationProviders> m_reservations;
};

} // namespace tallimor
