#pragma once
#include "navigation/leave_guard.h"

#include <optional>
#include <QWidget>

class QLabel;

namespace tallimor {

class ActionRunner;
class AsyncView;
class BusyButton;
class FormField;
class MoneyField;
class ProviderContainer;
class SwitchRow;
struct RentalWithDetails;
class UnsavedChanges;

// Closes an active rental: condition notes, the late and damage fees, the deposit paid
// back and whether the items go to repair. The fees and refund are proposed once, the first
// time the rental shows, and never overwritten by a later reload. Ctrl+Enter completes the
// return; leaving with changes asks first.
class RentalReturnScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    RentalReturnScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent = nullptr);

    void requestLeave(std::function<void()> leave) override;

private:
    void show(const RentalWithDetails& details);
    void _submit();

    ProviderContainer& m_container;
    QString m_rentalId;
    qint64 m_heldCents = 0;
    // Paid on the rental's invoice so far; none without an invoice.
    std::optional<qint64> m_paidCents;
    bool m_prefilled = false;
    AsyncView* m_body;
    QLabel* m_customerName;
    QLabel* m_itemCount;
    FormField* m_condition;
    MoneyField* m_lateFee;
    MoneyField* m_damageFee;
    MoneyField* m_refund;
    SwitchRow* m_toRepair;
    BusyButton* m_complete;
    ActionRunner* m_runner;
    UnsavedChanges* m_changes;
};

} // namespace tallimor
