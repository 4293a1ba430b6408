#pragma once
#include "data/models/composites.h"
#include "data/models/rental.h"
#include "data/models/rental_item.h"
#include "data/models/rental_list_entry.h"
#include "data/repositories/rental_requests.h"

#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;
class Executor;
class BillingRepository;
class InventoryRepository;
class SettingsRepository;

// The only writer of rentals and rental_items. Check-out, return and cancellation each
// run in one transaction that keeps the rental, its items' statuses and its invoice
// consistent. Synchronous: call it on the database thread (AppDatabase::run).
class RentalRepository {
public:
    RentalRepository(AppDatabase& database, const InventoryRepository& inventory,
                     const BillingRepository& billing, const SettingsRepository& settings)
        : m_db(database), m_inventory(inventory), m_billing(billing), m_settings(settings) {}

    // Bills the rental, writes it, marks its items rented (an item of several units once
    // every unit is out) and, when asked, records the whole total as paid. The invoice number
    // is reserved first and stays used even when the rest fails. More units than are in the
    // shop now are refused: "Only <n> of <item> are free now."; holding units reserved by
    // others throws ShortageRefused unless allowShortage.
    Rental checkout(const CheckoutRequest& request, bool allowShortage = false) const;
    // A check-out of the reservation's pickup, as checkout, without its own hold; the
    // reservation is then picked up and names the rental. "This reservation is no longer
    // active." unless it is still reserved. Lines left off the request are not rented.
    Rental checkoutReservation(const QString& reservationId, const CheckoutRequest& request,
                               bool allowShortage = false) const;
    // Adds the fees to the invoice, pays the deposit refund out and takes it off the bill,
    // completes the rental and puts its items back. An unknown rental is no error; one
    // already returned or cancelled, a negative amount, or a refund above the deposit held
    // or above what was paid on the invoice is refused with RefusedChange and nothing is
    // written.
    void completeReturn(const ReturnRequest& request) const;
    // Rental cancelled, invoice marked refunded with what was paid on it refunded in cash,
    // items available. Refused like a return when the rental is no longer active.
    void cancel(const QString& rentalId) const;
    // Only the rental's due date; the invoice keeps what was billed. Running into units
    // reserved by others throws ShortageRefused unless allowShortage.
    void extendDueDate(const QString& rentalId, const QDateTime& newDueDate, bool allowShortage = false) const;

    // Earliest due date first; every status when none is given.
    QList<Rental> all(const std::optional<RentalStatus>& status = std::nullopt) const;
    // One customer's rentals, in the order of all().
    QList<Rental> forCustomer(const QString& customerId) const;
    // A keyset page of a rental list tab as it stands on `today`, earliest due date first,
    // each card with its customer's name and number of lines.
    QList<RentalListEntry> page(RentalListTab tab, const QDate& today, const std::optional<PageCursor>& after,
                                int limit) const;
    static PageCursor cursorOf(const RentalListEntry& entry) { return entry.cursor; }
    // What of the rental's deposit is still held, never below 0.
    static qint64 depositHeldCents(const Rental& rental);
    // What a return may give back: the deposit held, and no more than was paid on the
    // invoice (payments less refunds) when there is one.
    static qint64 refundableCents(qint64 heldCents, std::optional<qint64> paidCents);
    // Why a return may not give back `refundCents`; empty when it may.
    static QString refundRefusal(qint64 refundCents, qint64 heldCents, std::optional<qint64> paidCents);
    std::optional<RentalWithDetails> details(const QString& rentalId) const;
    // In check-out order.
    QList<RentalItem> itemsFor(const QString& rentalId) const;

private:
    struct Prepared;
    // Refused amounts first, then the invoice number reserved in a transaction of its own.
    Prepared prepare(const CheckoutRequest& request) const;
    // The check-out's writes on the caller's open transaction, guard included; the holds of
    // `reservationId` (the one being picked up) are left out of the guard.
    Rental checkoutWithin(Executor& txn, const Prepared& prepared, const CheckoutRequest& request,
                          const std::optional<QString>& reservationId, bool allowShortage) const;

    AppDatabase& m_db;
    const InventoryRepository& m_inventory;
    const BillingRepository& m_billing;
    const SettingsRepository& m_settings;
};

} // namespace tallimor
