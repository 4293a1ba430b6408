#pragma once
#include "data/models/customer.h"
#include "features/kit/form_page.h"
#include "features/rentals/checkout_form.h"

#include <optional>

class QLabel;
class QPushButton;

namespace tallimor {

class CheckoutHolds;
class CustomerChoiceCard;
class DateField;
class FormField;
class ItemLinesCard;
class MoneyField;
class SectionCard;
class SummaryRows;
class SwitchRow;
class WholeNumberField;

// The form on which a rental is made: customer, items, period, billed units, deposit,
// discount and notes, a live estimate, and "Create rental", which checks out, prepares the
// agreement when asked and lands on the new rental. Ctrl+Enter creates it; leaving with
// changes asks first. Given a reservation, it is that reservation's pickup: filled from it,
// its customer fixed. Units reserved by others ask "Reserved for someone else" first; "+"
// stops at the units in the shop now.
class RentalCheckoutScreen : public FormPage {
    Q_OBJECT
public:
    explicit RentalCheckoutScreen(ProviderContainer& container, const std::optional<QString>& reservationId = {},
                                  QWidget* parent = nullptr);

    const CheckoutForm& form() const { return m_form; }
    std::optional<Customer> customer() const;

private:
    void _linesChanged();
    void _datesChanged();
    void _refreshFigures();
    void _submit(bool allowShortage = false);
    void _fillFromReservation();
    void _followHolds();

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
};

} // namespace tallimor
