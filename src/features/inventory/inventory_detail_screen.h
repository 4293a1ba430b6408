#pragma once
#include <QWidget>

namespace tallimor {

class ActionRunner;
class AsyncView;
class ProviderContainer;
struct InventoryItem;

// One item: its QR code, details, notes, the status chips and "Delete item".
class InventoryDetailScreen : public QWidget {
    Q_OBJECT
public:
    InventoryDetailScreen(ProviderContainer& container, const QString& itemId, QWidget* parent = nullptr);

    AsyncView* body() const { return m_body; }

private:
    void render(const InventoryItem& item);
    void _changeStatus(int statusIndex);
    void _delete();

    ProviderContainer& m_container;
    QString m_itemId;
    QString m_itemName;
    int m_statusIndex = -1;
    AsyncView* m_body;
    ActionRunner* m_runner;
};

} // namespace tallimor
