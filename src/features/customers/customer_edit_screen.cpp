/*
 * Edits one customer through fields bound to members of Customer. The constructor binds the
 * fields, lays them out and then asks for the record; saving goes back through the same binding to
 * build a Customer. An absent id means a new customer, and that choice also sets the screen's
 * title and how the record is saved.
 */
#include "features/customers/customer_edit_screen.h"

#include "core/clock.h"
#include "data/models/text_bounds.h"
#include "data/repositories/customer_repository.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tallimor {

CustomerEditScreen::CustomerEditScreen(ProviderContainer& container, const std::optional<QString>& customerId,
                                       QWidget* parent)
    : EditorScreen(container, customerId ? QStringLiteral("Edit customer") : QStringLiteral("New customer"),
                   QStringLiteral("Save customer"), parent)
    , m_customerId(customerId)
{
    setObjectName(QStringLiteral("customerEditScreen"));
    m_name = m_fields.text(QStringLiteral("nameField"), new FormField(QStringLiteral("Name *")), &Customer::name,
                           TextBounds::kName);
    FormField* phone = m_fields.text(QStringLiteral("phoneField"), new FormField(QStringLiteral("Phone")),
                                     &Customer::phone, TextBounds::kPhone);
    FormField* email = m_fields.text(QStringLiteral("emailField"), new FormField(QStringLiteral("Email")),
                                     &Customer::email, TextBounds::kEmail);
    // Hints for on-screen keyboards; a desktop keyboard types as it always does.
    phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // The order here is the order on the form, with the business name second. Name, phone and
    // email are bound earlier because they are needed by pointer.
    const QList<FormField*> fields{
        m_name,
        m_fields.text(QStringLiteral("businessNameField"), new FormField(QStringLiteral("Business name (optional)")),
                      &Customer::businessName, TextBounds::kName),
        phone,
        email,
        m_fields.text(QStringLiteral("addressField"), FormField::multiLine(QStringLiteral("Address"), 2),
                      &Customer::address, TextBounds::kAddress),
        m_fields.text(QStringLiteral("notesField"), FormField::multiLine(QStringLiteral("Notes"), 3), &Customer::notes,
                      TextBounds::kNotes),
    };
    // Comes after the last text() call, so that bounded() covers every field bound above.
    capLengths(m_fields.bounded());
    for (FormField* field : fields)
        form()->addWidget(field);
    connect(this, &EditorScreen::saveRequested, this, &CustomerEditScreen::_save);

    // Comes last, as the record is put into fields that must already be bound.
    newOrLoad<Customer>(m_customerId, container.providers().customerRepoProvider,
                        [this](const std::optional<Customer>& customer) { m_fields.setRecord(customer); });
}

Customer CustomerEditScreen::_customerFromForm() const
{
    // Starts from what the binding gives. Only a customer with no record behind it gets the
    // current time as createdAt, so an edit does not restamp the creation time.
    Customer customer = m_fields.fromForm();
    if (!m_fields.record())
        customer.createdAt = LocalDateTime(Clock::now());
    return customer;
}

void CustomerEditScreen::_save()
{
    // Both checks run before passesChecks() is asked, so an empty name does not keep the lengths
    // from being checked. If they do not pass, nothing is saved.
    checkRequiredText(m_name);
    checkLengths(m_fields.bounded());
    if (!passesChecks())
        return;
    // An id given to the editor always updates: a customer gone by now is not made again.
    saveRecord(container().providers().customerRepoProvider, _customerFromForm(), m_customerId.has_value());
}

} // namespace tallimor
