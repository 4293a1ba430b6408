#include "features/customers/customer_edit_screen.h"

#include "core/clock.h"
#include "data/models/text_bounds.h"
#include "data/repositories/customer_repository.h"
#include "features/common/bounded_fields.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tallimor {
namespace {

FormField* named(FormField* field, const QString& objectName)
{
    field->setObjectName(objectName);
    return field;
}

} // namespace

CustomerEditScreen::CustomerEditScreen(ProviderContainer& container, const std::optional<QString>& customerId,
                                       QWidget* parent)
    : EditorScreen(container, customerId ? QStringLiteral("Edit customer") : QStringLiteral("New customer"),
                   QStringLiteral("Save customer"), parent)
    , m_customerId(customerId)
    , m_name(named(new FormField(QStringLiteral("Name *")), QStringLiteral("nameField")))
    , m_businessName(named(new FormField(QStringLiteral("Business name (optional)")), QStringLiteral("businessNameField")))
    , m_phone(named(new FormField(QStringLiteral("Phone")), QStringLiteral("phoneField")))
    , m_email(named(new FormField(QStringLiteral("Email")), QStringLiteral("emailField")))
    , m_address(named(FormField::multiLine(QStringLiteral("Address"), 2), QStringLiteral("addressField")))
    , m_notes(named(FormField::multiLine(QStringLiteral("Notes"), 3), QStringLiteral("notesField")))
{
    setObjectName(QStringLiteral("customerEditScreen"));
    // Hints for on-screen keyboards; a desktop keyboard types as it always does.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    m_bounded = {
        {m_name, TextBounds::kName},   {m_businessName, TextBounds::kName}, {m_phone, TextBounds::kPhone},
        {m_email, TextBounds::kEmail}, {m_address, TextBounds::kAddress},   {m_notes, TextBounds::kNotes},
    };
    capLengths(m_bounded);

    QVBoxLayout* layout = form();
    for (FormField* field : {m_name, m_businessName, m_phone, m_email, m_address, m_notes})
        layout->addWidget(field);
    connect(this, &EditorScreen::saveRequested, this, &CustomerEditScreen::_save);

    if (!m_customerId) {
        showForm();
        return;
    }
    Providers& providers = container.providers();
    load<std::optional<Customer>>(
        [&providers, id = *m_customerId] {
            return providers.onDatabase(providers.customerRepoProvider,
                                        [id](CustomerRepository& repository) { return repository.byId(id); });
        },
        [this](const std::optional<Customer>& customer) { _load(customer); });
}

void CustomerEditScreen::_load(const std::optional<Customer>& customer)
{
    m_loaded = customer;
    if (!customer)
        return; // the fields stay empty
    m_name->setText(customer->name);
    m_businessName->setText(customer->businessName);
    m_phone->setText(customer->phone);
    m_email->setText(customer->email);
    m_address->setText(customer->address);
    m_notes->setText(customer->notes);
}

Customer CustomerEditScreen::_customerFromForm() const
{
    Customer customer;
    customer.id = m_loaded ? m_loaded->id : QString();
    customer.name = m_name->text().trimmed();
    customer.businessName = m_businessName->text().trimmed();
    customer.phone = m_phone->text().trimmed();
    customer.email = m_email->text().trimmed();
    customer.address = m_address->text().trimmed();
    customer.notes = m_notes->text().trimmed();
    customer.createdAt = m_loaded ? m_loaded->createdAt : LocalDateTime(Clock::now());
    return customer;
}

void CustomerEditScreen::_save()
{
    checkRequiredText(m_name);
    checkLengths(m_bounded);
    if (!passesChecks())
        return;
    const Customer customer = _customerFromForm();
    // An id given to the editor always updates: a customer gone by now is not made again.
    const bool editing = m_customerId.has_value();
    Providers& providers = container().providers();
    saveWith([&providers, customer, editing] {
        return providers.onDatabase(providers.customerRepoProvider, [customer, editing](CustomerRepository& repository) {
            if (editing)
                repository.update(customer);
            else
                repository.create(customer);
        });
    });
}

} // namespace tallimor
