#pragma once
#include "data/models/customer.h"
#include "features/common/bounded_fields.h"
#include "features/common/editor_screen.h"

#include <optional>

namespace tallimor {

class FormField;

// A new customer (no id) or an existing one: name, business name, phone, e-mail, address
// and notes.
class CustomerEditScreen : public EditorScreen {
    Q_OBJECT
public:
    CustomerEditScreen(ProviderContainer& container, const std::optional<QString>& customerId,
                       QWidget* parent = nullptr);

    // The customer as the form describes it now (what saving writes).
    Customer _customerFromForm() const;

private:
    void _load(const std::optional<Customer>& customer);
    void _save();

    std::optional<QString> m_customerId;
    std::optional<Customer> m_loaded;
    FormField* m_name;
    FormField* m_businessName;
    FormField* m_phone;
    FormField* m_email;
    FormField* m_address;
    FormField* m_notes;
    QList<BoundedField> m_bounded;
};

} // namespace tallimor
