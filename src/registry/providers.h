#pragma once
#include "data/app_database.h"
#include "data/models/agreement_template.h"
#include "data/models/business_profile.h"
#include "data/models/composites.h"
#include "data/models/customer.h"
#include "data/models/inventory_filter.h"
#include "data/models/inventory_item.h"
#include "data/models/monthly_revenue.h"
#include "data/models/reservation_list_entry.h"
#include "data/models/signed_agreement.h"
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
// A data provider (watches the tick) or family runs one repository call on the database
// thread through onDatabase, so the UI thread never waits on SQLite:
//
//     AsyncProvider<QList<Sale>> saleListProvider{refreshTickProvider,
//         [this] { return onDatabase(saleRepoProvider, [](SaleRepository& repo) { return repo.list(); }); }};
//
//     AsyncFamily<QString, std::optional<Customer>> customerProvider{refreshTickProvider,
//         [this](const QString& id) {
//             return onDatabase(customerRepoProvider, [id](CustomerRepository& repo) { return repo.byId(id); });
//         }};
//
// Any loader returning a fresh QFuture<T> works, e.g. a trivial one for a fixed value:
//
//     AsyncProvider<int> answerProvider{refreshTickProvider,
//         [] { return QtFuture::makeReadyFuture(42); }};
//
// A screen watches an entry and reads its state:
//
//     AsyncProvider<…>* customer = providers.customerProvider(id);
//     customer->watch(this, [this, customer] { show(customer->state()); });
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
    // No screen watches it (see above).
    AsyncFamily<InventoryFilter, QList<InventoryItem>> inventoryListProvider;
    AsyncFamily<QString, std::optional<InventoryItem>> inventoryItemProvider;
    // No screen watches it (see above).
    AsyncFamily<std::optional<QString>, QList<Customer>> customerListProvider;
    AsyncFamily<QString, std::optional<Customer>> customerProvider;
    AsyncFamily<QString, qint64> customerBalanceProvider;
    // No screen watches it (see above).
    AsyncFamily<std::optional<RentalStatus>, QList<Rental>> rentalListProvider;
    AsyncFamily<QString, std::optional<RentalWithDetails>> rentalDetailsProvider;
    // One customer's rentals and invoices (by customer id), in the orders of the lists.
    AsyncFamily<QString, QList<Rental>> customerRentalsProvider;
    AsyncFamily<QString, QList<Invoice>> customerInvoicesProvider;
    // No screen watches it (see above).
    AsyncFamily<std::optional<InvoiceStatus>, QList<Invoice>> invoiceListProvider;
    AsyncFamily<QString, std::optional<Invoice>> invoiceProvider;
    AsyncFamily<QString, InvoiceBundle> invoiceBundleProvider;
    // No screen watches it (see above).
    AsyncProvider<QList<Sale>> saleListProvider;
    AsyncFamily<QString, std::optional<SaleWithDetails>> saleDetailsProvider;
    AsyncProvider<QList<AgreementTemplate>> agreementTemplatesProvider;
    AsyncFamily<QString, std::optional<SignedAgreement>> rentalAgreementProvider;
    AsyncProvider<DashboardSnapshot> dashboardProvider;
    // Apart from the snapshot, so that the figures never wait for the year's payments.
    AsyncProvider<QList<MonthlyRevenue>> revenueProvider;
    // Reservations: one with its lines and their availability; the booking check of a
    // form's items over its days; an item's next eight weeks; the dashboard's pickups of
    // today and the pickups at risk. Each reads on the clock's day when it loads.
    AsyncFamily<QString, std::optional<ReservationWithDetails>> reservationDetailsProvider;
    AsyncFamily<AvailabilityQuery, QList<ItemAvailability>> availabilityProvider;
    AsyncFamily<QString, ItemBookings> itemBookingsProvider;
    AsyncProvider<QList<ReservationListEntry>> pickupsTodayProvider;
    AsyncProvider<QList<ReservationListEntry>> atRiskProvider;

    // The session. Each is built on first use, so a container that never touches the
    // session needs no account service client. The service runs over the client made at
    // start-up (SupabaseClient::initialize); the controller starts restoring the session
    // when first built; the counter goes up on every change of the controller's state.
    PlainProvider<std::shared_ptr<AuthService>> authServiceProvider;
    PlainProvider<std::shared_ptr<AuthController>> authControllerProvider;
    PlainProvider<std::shared_ptr<ChangeCounter>> authListenableProvider;

    // Backups and restores of the shop, with the images folder, in the documents folder.
    PlainProvider<std::shared_ptr<BackupService>> backupServiceProvider;
};

} // namespace tallimor
