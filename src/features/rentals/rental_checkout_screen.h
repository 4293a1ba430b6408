#pragma once
#include "data/models/customer.h"
#include "features/rentals/checkout_form.h"
#include "navigation/leave_guard.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace tallimor {

class ActionRunner;
class AppBar;
class CheckoutHolds;
class CustomerChoiceCard;
class DateField;
class FormField;
class FormFooter;
class ItemLinesCard;
class MoneyField;
class ProviderContainer;
class SectionCard;
class SummaryRows;
class SwitchRow;
class UnsavedChanges;
class WholeNumberField;

// The form on which a rental is made: customer, items, period, billed units, deposit,
// discount and notes, a live estimate, and "Create rental", which checks out, prepares the
// agreement when asked and lands on the new rental. Ctrl+Enter creates it; leaving with
// changes asks first. Given a reservation, it is that reservation's pickup: filled from it,
// its customer fixed. Units reserved by others ask "Reserved for someone else" first; "+"
// stops at the units in the shop now.
class RentalCheckoutScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    explicit RentalCheckoutScreen(ProviderContainer& container, const std::optional<QString>& reservationId = {},
                                  QWidget* parent = nullptr);

    const CheckoutForm& form() const { return m_form; }
    std::optional<Customer> customer() const;
    void requestLeave(std::function<void()> leave) override;

private:
    void _linesChanged();
    void _datesChanged();
    void _refreshFigures();
    void _submit(bool allowShortage = false);
    void _fillFromReservation();
    void _followHolds();

    ProviderContainer& m_container;
    std::optional<QString> m_reservationId;
    CheckoutForm m_form;
    CheckoutHolds* m_holds;

    CustomerChoiceCard* m_customer;
    ItemLinesCard* m_lines;
    DateField* m_start;
    DateField* m_due;
    WholeNumberField* m_units;
    MoneyField* m_deposit;
    MoneyField* m_discount;
    FormField* m_condition;
    SummaryRows* m_summary;
    int m_subtotalRow;
    int m_discountRow;
    int m_depositRow;
    int m_totalRow;
    SwitchRow* m_attachAgreement;
    SwitchRow* m_recordPayment;
    FormFooter* m_footer;
    ActionRunner* m_runner;
    UnsavedChanges* m_changes = nullptr;
};

} // namespace tallimor
