#pragma once
#include "data/models/composites.h"
#include "data/models/signed_agreement.h"

#include "features/kit/detail_screen.h"

#include <optional>

namespace tallimor {

template <typename T> class AsyncProvider;

// One rental: its period, lines, invoice and agreement, and what can be done with it —
// return, extend the due date, open the invoice, prepare or sign the agreement, cancel.
class RentalDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    RentalDetailScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent = nullptr);

private:
    void render();
    void _extendDueDate();
    void _extendTo(const QDateTime& due, bool allowShortage);
    void _cancel();

    QString m_rentalId;
    AsyncProvider<std::optional<RentalWithDetails>>* m_details;
    AsyncProvider<std::optional<SignedAgreement>>* m_agreement;
};

} // namespace tallimor
