#pragma once
#include "data/models/customer.h"
#include "data/models/availability.h"
#include "data/models/inventory_item.h"

#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace tallimor {

class ProviderContainer;

// The two kinds of item sheet: what they offer, and how they show it.
enum class ItemSheet {
    RentalCheckout, // available items with a rental rate
    Sale,           // items with a sale price that are not sold
    Reservation,    // items with a rental rate that are not sold, with what is free on the days
};

// The days a reservation's item sheet shows availability for, without the reservation's
// own hold.
struct OfferDays {
    DayStretch stretch;
    std::optional<QString> excludeReservation;
};

// Lets the user choose a customer, or add one by name, in a tall bottom sheet over the
// window of `callingScreen`. `onChosen` is called exactly once, later, on the UI thread:
// with the customer chosen or added, or with none when the sheet is dismissed, the read
// fails, or the calling screen is gone by the time the customers have been read. Only when
// the calling window itself goes first is it never called.
void pickCustomer(QWidget* callingScreen, ProviderContainer& container,
                  std::function<void(std::optional<Customer>)> onChosen);

// Lets the user choose an item the form may take, leaving out the ids already on it.
// When nothing is offered no sheet opens: a snack-bar message says why and the answer is
// none. Otherwise as pickCustomer.
void pickItem(QWidget* callingScreen, ProviderContainer& container, ItemSheet kind, QStringList idsAlreadyOnForm,
              std::function<void(std::optional<InventoryItem>)> onChosen, const std::optional<OfferDays>& days = {});

} // namespace tallimor
