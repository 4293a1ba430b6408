#pragma once
#include "features/kit/detail_screen.h"

namespace tallimor {

struct InventoryItem;

// One item: its QR code, details, notes, the status chips and "Delete item".
class InventoryDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    InventoryDetailScreen(ProviderContainer& container, const QString& itemId, QWidget* parent = nullptr);

private:
    void render(const InventoryItem& item);
    void _changeStatus(int statusIndex);
    void _delete();

    QString m_itemId;
    QString m_itemName;
};

} // namespace tallimor
