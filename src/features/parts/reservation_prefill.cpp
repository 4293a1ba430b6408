/*
 * Loads what a reservation form starts with and puts it on the form in three steps: prefillReaders
 * collects the repositories, readPrefill reads through them into plain values, and addPrefillLines
 * applies those to the form. The shared pointers keep the repositories alive between the first two
 * steps.
 */
#include "features/parts/reservation_prefill.h"

#include "data/models/composites.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/reservation_repository.h"
#include "registry/providers.h"

namespace tallimor {

PrefillReaders prefillReaders(Providers& providers)
{
    return {providers.reservationRepoProvider.get(), providers.customerRepoProvider.get(),
            providers.inventoryRepoProvider.get()};
}

Prefill readPrefill(const PrefillReaders& readers, const std::optional<QString>& reservationId,
                    const std::optional<QString>& itemId)
{
    Prefill prefill;
    // A reservation id wins: itemId is then ignored, even when the reservation is not found.
    if (reservationId) {
        const std::optional<ReservationWithDetails> details = readers.reservations->details(*reservationId);
        if (!details)
            return prefill;
        prefill.reservation = details->reservation;
        prefill.customer = readers.customers->byId(details->reservation.customerId);
        for (const ReservationItem& line : details->items) {
            // An item removed by hand keeps its line under the name it was reserved by.
            InventoryItem item = readers.inventory->byId(line.itemId).value_or(InventoryItem{});
            // Set again because a removed item comes back as a blank InventoryItem, without an id.
            item.id = line.itemId;
            if (item.name.isEmpty())
                item.name = line.itemName;
            // The price is the item's rate on file, not one taken from the reservation line.
            prefill.lines.append({item, line.quantity, item.rentalRateCents});
        }
    } else if (itemId) {
        if (const std::optional<InventoryItem> item = readers.inventory->byId(*itemId))
            prefill.lines.append({*item, 1, item->rentalRateCents});
    }
    return prefill;
}

void addPrefillLines(FormLines& lines, const Prefill& prefill)
{
    for (const FormLines::Line& line : prefill.lines) {
        // A refused line is skipped whole, since there is no new last line to increase.
        if (!lines.add(line.item, line.unitCents))
            continue;
        const int added = int(lines.lines().size()) - 1;
        // Counts from 1 because the added line already stands for one unit: a quantity of 3 calls
        // increase twice.
        for (qint64 q = 1; q < line.quantity; ++q)
            lines.increase(added);
    }
}

} // namespace tallimor
