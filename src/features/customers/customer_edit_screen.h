#pragma once
#include "data/models/customer.h"
#include "features/kit/editor_screen.h"
#include "features/kit/field_binding.h"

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
    void _save();

    std::optional<QString> m_customerId;
    FieldBinding<Customer> m_fields;
    FormField* m_name;
};

} // namespace tallimor
