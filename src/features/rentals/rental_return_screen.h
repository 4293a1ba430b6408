#pragma once
#include "features/kit/form_page.h"

#include <optional>

class QLabel;

namespace tallimor {

class BusyButton;
class FormField;
class MoneyField;
class SwitchRow;
struct RentalWithDetails;

// Closes an active rental: condition notes, the late and damage fees, the deposit paid
// back and whether the items go to repair. The fees and refund are proposed once, the first
// time the rental shows, and never overwritten by a later reload. Ctrl+Enter completes the
// return; leaving with changes asks first.
class RentalReturnScreen : public FormPage {
    Q_OBJECT
public:
    RentalReturnScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent = nullptr);

private:
    void show(const RentalWithDetails& details);
    void _submit();

    QString m_rentalId;
    qint64 m_heldCents = 0;
    // Paid on the rental's invoice so far; none without an invoice.
    std::optional<qint64> m_paidCents;
    bool m_prefilled = false;
    QLabel* m_customerName;
    QLabel* m_itemCount;
    FormField* m_condition;
    MoneyField* m_lateFee;
    MoneyField* m_damageFee;
    MoneyField* m_refund;
    SwitchRow* m_toRepair;
    BusyButton* m_complete;
};

} // namespace tallimor
