#pragma once
#include "data/models/composites.h"
#include "features/kit/detail_screen.h"

#include <optional>

namespace tallimor {

// One reservation: who, which days, which items and what each has free on those days, its
// rental once picked up, and while it holds: check out, edit, cancel.
class ReservationDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    ReservationDetailScreen(ProviderContainer& container, const QString& reservationId, QWidget* parent = nullptr);

private:
    void render();
    void _cancel();

    QString m_reservationId;
    AsyncProvider<std::optional<ReservationWithDetails>>* m_details;
};

} // namespace tallimor
