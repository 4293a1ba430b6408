/*
 * Keeps the free counts of a form's items current by watching one availability entry at a time.
 * follow swaps the entry when items or days change, and _read copies its data into m_freeNow and
 * emits changed.
 */
#include "features/rentals/checkout_holds.h"

#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/reservation_providers.h"

namespace tallimor {

CheckoutHolds::CheckoutHolds(ProviderContainer& container, std::optional<QString> excludeReservation, QObject* parent)
    : QObject(parent), m_container(container), m_exclude(std::move(excludeReservation))
{
}

void CheckoutHolds::follow(const QStringList& itemIds, const DayStretch& stretch)
{
    AsyncProvider<QList<ItemAvailability>>* entry =
        m_container.providers().reservations().availabilityProvider(AvailabilityQuery{itemIds, stretch, m_exclude});
    // The same entry is already watched; going on would only repeat the read and the signal.
    if (entry == m_entry)
        return;
    if (m_entry)
        m_entry->unwatch(this);
    m_entry = entry;
    m_entry->watch(this, [this] { _read(); });
    _read();
}

std::optional<qint64> CheckoutHolds::freeNow(const QString& itemId) const
{
    const auto found = m_freeNow.constFind(itemId);
    return found == m_freeNow.constEnd() ? std::nullopt : std::optional<qint64>(*found);
}

void CheckoutHolds::_read()
{
    // While a new entry loads, the counts read before stay in place.
    if (!m_entry || !m_entry->state().hasData())
        return;
    m_freeNow.clear();
    for (const ItemAvailability& item : *m_entry->state().data())
        m_freeNow.insert(item.itemId, item.freeNow());
    Q_EMIT changed();
}

} // namespace tallimor
