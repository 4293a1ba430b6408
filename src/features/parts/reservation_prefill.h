#pragma once
#include "data/models/customer.h"
#include "data/models/reservation.h"
#include "features/parts/form_lines.h"

#include <memory>
#include <optional>

namespace tallimor {

class CustomerRepository;
class InventoryRepository;
class Providers;
class ReservationRepository;

// What a form about a reservation opens with: its customer, its lines as form lines (the
// item as on file now, at its rental rate) and the reservation; or one item alone.
struct Prefill {
    std::optional<Customer> customer;
    QList<FormLines::Line> lines;
    std::optional<Reservation> reservation;
};

// The repositories a prefill reads, taken on the UI thread.
struct PrefillReaders {
    std::shared_ptr<ReservationRepository> reservations;
    std::shared_ptr<CustomerRepository> customers;
    std::shared_ptr<InventoryRepository> inventory;
};
PrefillReaders prefillReaders(Providers& providers);

// On the database thread. A reservation or item not on file gives an empty prefill.
Prefill readPrefill(const PrefillReaders& readers, const std::optional<QString>& reservationId,
                    const std::optional<QString>& itemId);

// Puts the prefill's lines, with their quantities, on `lines`.
void addPrefillLines(FormLines& lines, const Prefill& prefill);

} // namespace tallimor
