#include "features/customers/customer_edit_screen.h"

#include "core/clock.h"
#include "data/repositories/customer_repository.h"
#include "features/common/action_runner.h"
#include "providers/providers.h"
#include "providers/when_finished.h"
#include "widgets/form_field.h"
#include "widgets/unhandled_error.h"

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

    QVBoxLayout* layout = form();
    for (FormField* field : {m_name, m_businessName, m_phone, m_email, m_address, m_notes})
        layout->addWidget(field);
    connect(this, &EditorScreen::saveRequested, this, &CustomerEditScreen::_save);

    if (m_customerId) {
        showLoading();
        const QString id = *m_customerId;
        auto loading = container.providers().onDatabase(container.providers().customerRepoProvider,
                                                        [id](CustomerRepository& repository) { return repository.byId(id); });
        whenFinished(loading, this, [this](QFuture<std::optional<Customer>> done) {
            try {
                _load(done.result());
            } catch (...) {
                // A customer that cannot be read edits like a missing one; say why.
                reportUnhandledError(this, std::current_exception());
            }
            showForm();
        });
    }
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
    if (!m_name->checkRequired())
        return;
    const Customer customer = _customerFromForm();
    // An id given to the editor always updates: a customer gone by now is not made again.
    const bool editing = m_customerId.has_value();
    Providers& providers = container().providers();
    runner()->runVoid(
        [&providers, customer, editing] {
            return providers.onDatabase(providers.customerRepoProvider, [customer, editing](CustomerRepository& repository) {
                if (editing)
                    repository.update(customer);
                else
                    repository.create(customer);
            });
        },
        [this] { close(); });
}

} // namespace tallimor
