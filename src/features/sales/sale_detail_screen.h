#pragma once
#include "data/models/composites.h"
#include "features/kit/detail_screen.h"

#include <optional>

namespace tallimor {

template <typename T> class AsyncProvider;

// One sale: who bought, when, the items sold, and its invoice, which can be opened or paid.
class SaleDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    SaleDetailScreen(ProviderContainer& container, const QString& saleId, QWidget* parent = nullptr);

private:
    void render();

    AsyncProvider<std::optional<SaleWithDetails>>* m_details;
};

} // namespace tallimor
