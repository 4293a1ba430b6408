#pragma once
#include "data/models/availability.h"

#include <QHash>
#include <QObject>
#include <optional>

namespace tallimor {

class ProviderContainer;
template <typename T> class AsyncProvider;

// What a check-out form's items have in the shop now, for its plus buttons: follows the
// booking check of the lines' items over the rental's days (without the reservation being
// picked up) and says so on every change. An answer for items or days asked before belongs
// to another entry and never reaches the form.
class CheckoutHolds : public QObject {
    Q_OBJECT
public:
    CheckoutHolds(ProviderContainer& container, std::optional<QString> excludeReservation, QObject* parent);

    void follow(const QStringList& itemIds, const DayStretch& stretch);
    // Units not out on rentals now, once read.
    std::optional<qint64> freeNow(const QString& itemId) const;

Q_SIGNALS:
    void changed();

private:
    void _read();

    ProviderContainer& m_container;
    std::optional<QString> m_exclude;
    AsyncProvider<QList<ItemAvailability>>* m_entry = nullptr;
    QHash<QString, qint64> m_freeNow;
};

} // namespace tallimor
