#pragma once
#include "data/models/customer.h"
#include "widgets/section_card.h"

#include <optional>

class QLabel;
class QPushButton;

namespace tallimor {

class ProviderContainer;

// The "Customer" card of a form: who is chosen ("No customer selected" at first) and
// "Choose", then "Change", which opens the customer sheet. Dismissing the sheet keeps the
// choice.
class CustomerChoiceCard : public SectionCard {
    Q_OBJECT
public:
    enum class Shows { Name, NameAndContact };

    CustomerChoiceCard(ProviderContainer& container, Shows shows, QWidget* parent = nullptr);

    const std::optional<Customer>& customer() const { return m_customer; }
    QPushButton* chooseButton() const { return m_choose; }
    // The customer the form opens with (a reservation's); `fixed` hides "Change" for good.
    void setCustomer(const Customer& customer, bool fixed = false);

Q_SIGNALS:
    void customerChosen();

private:
    void _choose();
    void showCustomer();

    ProviderContainer& m_container;
    Shows m_shows;
    std::optional<Customer> m_customer;
    QLabel* m_icon; // the person icon beside a chosen customer's name and contact
    QLabel* m_text;
    QPushButton* m_choose;
};

} // namespace tallimor
