#include "registry/providers.h"

#include "auth/auth_controller.h"
#include "auth/supabase_auth_service.h"
#include "auth/supabase_client.h"
#include "core/clock.h"
#include "providers/change_counter.h"
#include "registry/backup_service.h"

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
namespace {
// The dashboard lists show a few; the rest are one tap away on the reservations list.
constexpr int kDashboardPickups = 50;
} // namespace
} // namespace tallimor

namespace tallimor {

Providers::Providers(std::shared_ptr<AppDatabase> database, IntStateProvider& refreshTick)
    : appDatabaseProvider([database = std::move(database)] {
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
      inventoryListProvider(refreshTick, [this](const InventoryFilter& filter) {
          return onDatabase(inventoryRepoProvider,
                            [filter](InventoryRepository& repo) { return repo.all(filter.search, filter.status); });
      }),
      inventoryItemProvider(refreshTick, [this](const QString& id) {
          return onDatabase(inventoryRepoProvider, [id](InventoryRepository& repo) { return repo.byId(id); });
      }),
      customerListProvider(refreshTick, [this](const std::optional<QString>& search) {
          return onDatabase(customerRepoProvider, [search](CustomerRepository& repo) { return repo.all(search); });
      }),
      customerProvider(refreshTick, [this](const QString& id) {
          return onDatabase(customerRepoProvider, [id](CustomerRepository& repo) { return repo.byId(id); });
      }),
      customerBalanceProvider(refreshTick, [this](const QString& id) {
          return onDatabase(customerRepoProvider, [id](CustomerRepository& repo) { return repo.outstandingBalanceCents(id); });
      }),
      rentalListProvider(refreshTick, [this](const std::optional<RentalStatus>& status) {
          return onDatabase(rentalRepoProvider, [status](RentalRepository& repo) { return repo.all(status); });
      }),
      rentalDetailsProvider(refreshTick, [this](const QString& id) {
          return onDatabase(rentalRepoProvider, [id](RentalRepository& repo) { return repo.details(id); });
      }),
      customerRentalsProvider(refreshTick, [this](const QString& id) {
          return onDatabase(rentalRepoProvider, [id](RentalRepository& repo) { return repo.forCustomer(id); });
      }),
      customerInvoicesProvider(refreshTick, [this](const QString& id) {
          return onDatabase(billingRepoProvider, [id](BillingRepository& repo) { return repo.forCustomer(id); });
      }),
      invoiceListProvider(refreshTick, [this](const std::optional<InvoiceStatus>& status) {
          return onDatabase(billingRepoProvider, [status](BillingRepository& repo) { return repo.all(status); });
      }),
      invoiceProvider(refreshTick, [this](const QString& id) {
          return onDatabase(billingRepoProvider, [id](BillingRepository& repo) { return repo.byId(id); });
      }),
      invoiceBundleProvider(refreshTick, [this](const QString& id) {
          return onDatabase(billingRepoProvider, [id](BillingRepository& repo) {
              return InvoiceBundle{repo.linesFor(id), repo.paymentsFor(id)};
          });
      }),
      saleListProvider(refreshTick, [this] {
          return onDatabase(saleRepoProvider, [](SaleRepository& repo) { return repo.all(); });
      }),
      saleDetailsProvider(refreshTick, [this](const QString& id) {
          return onDatabase(saleRepoProvider, [id](SaleRepository& repo) { return repo.details(id); });
      }),
      agreementTemplatesProvider(refreshTick, [this] {
          return onDatabase(agreementRepoProvider, [](AgreementRepository& repo) { return repo.templates(); });
      }),
      rentalAgreementProvider(refreshTick, [this](const QString& rentalId) {
          return onDatabase(agreementRepoProvider, [rentalId](AgreementRepository& repo) { return repo.forRental(rentalId); });
      }),
      dashboardProvider(refreshTick, [this] {
          return onDatabase(dashboardRepoProvider, [](DashboardRepository& repo) { return repo.load(); });
      }),
      // The closed months are kept between refreshes and read again only when written.
      revenueProvider(refreshTick, [this, kept = std::make_shared<KeptRevenue>()] {
          return appDatabase().run([kept](AppDatabase& db) { return kept->read(db, Clock::now().date(), kRevenueChartMonths); });
      }),
      reservationDetailsProvider(refreshTick, [this](const QString& id) {
          return onDatabase(reservationRepoProvider, [id](ReservationRepository& repo) { return repo.details(id); });
      }),
      availabilityProvider(refreshTick, [this](const AvailabilityQuery& query) {
          return onDatabase(reservationRepoProvider, [query](ReservationRepository& repo) {
              if (query.itemIds.isEmpty())
                  return QList<ItemAvailability>();
              return repo.availability(query.itemIds, query.stretch, query.excludeReservation, Clock::now().date());
          });
      }),
      itemBookingsProvider(refreshTick, [this](const QString& itemId) {
          return onDatabase(reservationRepoProvider, [itemId](ReservationRepository& repo) {
              const QDate today = Clock::now().date();
              ItemBookings bookings{repo.itemDays(itemId, today, today, kBookingStripDays), {}};
              const QList<ItemAvailability> held = repo.availability(
                  QStringList{itemId}, DayStretch{today, today.addDays(kBookingStripDays - 1)}, std::nullopt, today);
              if (!held.isEmpty())
                  bookings.holds = held.first().clashes + held.first().touches;
              std::sort(bookings.holds.begin(), bookings.holds.end(),
                        [](const Hold& a, const Hold& b) { return a.firstDay < b.firstDay; });
              return bookings;
          });
      }),
      pickupsTodayProvider(refreshTick, [this] {
          return onDatabase(reservationRepoProvider, [](ReservationRepository& repo) {
              return repo.page(ReservationListTab::pickups, Clock::now().date(), std::nullopt, kDashboardPickups);
          });
      }),
      atRiskProvider(refreshTick, [this] {
          return onDatabase(reservationRepoProvider,
                            [](ReservationRepository& repo) { return repo.atRisk(Clock::now().date()); });
      }),
      authServiceProvider([this]() -> std::shared_ptr<AuthService> {
          SupabaseClient* client = SupabaseClient::instance();
          if (!client)
              throw std::logic_error("The account service client has not been initialised");
          return std::make_shared<SupabaseAuthService>(*client, appDatabaseProvider.get());
      }),
      authControllerProvider([this] {
          return std::make_shared<AuthController>(authServiceProvider.get(), appDatabaseProvider.get(), [this] {
              refreshTickProvider.set(refreshTickProvider.value() + 1);
          });
      }),
      authListenableProvider([this] {
          auto counter = std::make_shared<ChangeCounter>();
          QObject::connect(authControllerProvider.get().get(), &Watchable::changed, counter.get(), &ChangeCounter::bump);
          return counter;
      }),
      backupServiceProvider([this] {
          return std::make_shared<BackupService>(appDatabaseProvider.get(), BackupService::shopFolders(appDatabase()));
      })
{
}

Providers::~Providers() = default;

} // namespace tallimor
