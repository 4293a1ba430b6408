/*
 * Offers the stored customers in a searchable sheet, with a row below the list for adding a new
 * one by name. Choosing a listed customer and adding one end the same way: the customer is put
 * into `m_answer` and the sheet is closed. Adding first goes through the action runner, which
 * creates the record in the database and then calls back, by which time the sheet may already have
 * been dismissed.
 */
#include "features/parts/customer_picker.h"

#include "core/clock.h"
#include "features/kit/action_runner.h"
#include "features/parts/picker_tiles.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/divider.h"
#include "widgets/modal_overlay.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tallimor {

CustomerPicker::CustomerPicker(ProviderContainer& container, PickAnswer<Customer>::Callback onChosen,
                               QWidget* parent)
    : PickerSheet(QStringLiteral("Select customer"), QStringLiteral("Search"), kListMaxHeight, parent)
    , m_container(container)
    , m_newName(new QLineEdit)
    , m_add(new BusyButton(QStringLiteral("Add"), ButtonKind::Filled))
    , m_runner(new ActionRunner(this, container))
    , m_answer(std::move(onChosen))
{
    setObjectName(QStringLiteral("customerPicker"));
    Providers& providers = container.providers();
    m_model = new PagedListModel<CustomerWithBalance>(providers.appDatabase(), &providers.refreshTickProvider,
                                                      &CustomerRepository::cursorOf,
                                                      [](const CustomerWithBalance& entry) {
                                                          return customerChoiceTile(entry.customer);
                                                      },
                                                      this);
    // The search text is looked for in the person's name and in the business name; a match in
    // either keeps the row.
    setSource(m_model, [this](int row, const QString& search) {
        const Customer& customer = m_model->recordAt(row).customer;
        return containsLowered(customer.name, search) || containsLowered(customer.businessName, search);
    });
    // The search tests records held by the model, so a customer on a page not yet loaded could not
    // be found.
    m_model->setLoadsEverything(true);
    // The rows are the customers with what they owe.
    m_model->setSourceTables({QStringLiteral("customers"), QStringLiteral("invoices")});
    // The lambda holds the repository pointer itself, not the picker, and passes the cursor and
    // limit through for each page.
    m_model->setReader([repository = providers.customerRepoProvider.get()](const std::optional<PageCursor>& after,
                                                                             int limit) {
        return repository->page(std::nullopt, after, limit);
    });

    auto* label = makeLabel(QStringLiteral("New customer name"));
    label->setFont(textFont(TextRole::BodySmall));
    bindToTheme(label, [label] { setForeground(label, scheme().onSurfaceVariant); });
    label->setBuddy(m_newName);
    m_newName->setObjectName(QStringLiteral("newCustomerName"));
    m_newName->setAccessibleName(label->text());
    m_add->setObjectName(QStringLiteral("addCustomer"));
    m_runner->setControls({m_add});

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->addWidget(m_newName, 1);
    addRow->addWidget(m_add);
    column()->addWidget(makeDivider());
    column()->addWidget(label);
    column()->addLayout(addRow);
    // Takes up spare height, so the add row stays close below the list.
    column()->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, &CustomerPicker::_add);
    // Return in the name field takes the same path as the button, including the check for a blank
    // name.
    connect(m_newName, &QLineEdit::returnPressed, this, &CustomerPicker::_add);
}

// `sourceRow` counts rows of `m_model`, not of the list as narrowed by the search; a position in
// the narrowed list would pick the wrong customer. The balance in the record is left out of the
// answer.
void CustomerPicker::choose(int sourceRow)
{
    // Set before closing, since a sheet that has closed has already given its answer.
    m_answer.setChosen(m_model->recordAt(sourceRow).customer);
    closeSheet();
}

void CustomerPicker::_add()
{
    // "  Ann " is stored as "Ann", and a name of spaces alone does nothing.
    const QString name = m_newName->text().trimmed();
    if (name.isEmpty())
        return;
    Customer customer;
    customer.name = name;
    customer.createdAt = Clock::now();
    Providers& providers = m_container.providers();
    // The work captures the customer by value and the providers by reference, but not the picker;
    // the local `customer` is gone once this method returns. Only the callback touches the sheet.
    m_runner->run<Customer>(
        [&providers, customer] {
            return providers.onDatabase(providers.customerRepoProvider,
                                        [customer](CustomerRepository& repository) { return repository.create(customer); });
        },
        [this](const Customer& created) {
            // Dismissed meanwhile: the customer exists, but the sheet has answered already.
            if (ModalOverlay* overlay = ModalOverlay::enclosing(this); !overlay || overlay->isFinished())
                return;
            // The answer is the record that create() gave back, not the local one it was made
            // from.
            m_answer.setChosen(created);
            closeSheet();
        });
}

} // namespace tallimor
