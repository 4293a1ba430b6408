#pragma once
#include "data/models/inventory_item.h"
#include "registry/booking_queries.h"
#include "widgets/day_strip.h"
#include "widgets/section_card.h"

#include <functional>


namespace tallimor {

class ProviderContainer;
template <typename T> class AsyncProvider;

// The item page's "Bookings": its next eight weeks as a strip of days, the holds on them
// (each opening its reservation or rental) and "Reserve".
class ItemBookingsCard : public SectionCard {
    Q_OBJECT
public:
    static constexpr int kMaxHolds = 10;

    ItemBookingsCard(ProviderContainer& container, const InventoryItem& item,
                     std::function<void(const QString& location)> open, QWidget* parent = nullptr);

    DayStrip* strip() const { return m_strip; }

private:
    void _show();

    InventoryItem m_item;
    std::function<void(const QString&)> m_open;
    AsyncProvider<ItemBookings>* m_bookings;
    DayStrip* m_strip;
    QWidget* m_holds; // its rows kept from one refresh to the next
};

// What a strip's day shows for an item day; `ringed` for today while the item is in repair.
DayStrip::Day stripDay(const ItemDay& day, bool ringed);
// "Ana Lopez • Sat, May 3 – Mon, May 5 • × 2", or "Out with Ana Lopez until Mon, May 5".
QString holdText(const Hold& hold);

} // namespace tallimor
