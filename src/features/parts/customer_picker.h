#pragma once
#include "data/models/customer.h"
#include "data/repositories/customer_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/parts/pick_answer.h"
#include "features/parts/picker_sheet.h"

class QLineEdit;

namespace tallimor {

class ActionRunner;
class BusyButton;
class ProviderContainer;

// The customer sheet: every customer, searched by name or business name, and a row to add
// a new customer by name, who is then the choice.
class CustomerPicker final : public PickerSheet {
    Q_OBJECT
public:
    static constexpr int kListMaxHeight = 260;

    CustomerPicker(ProviderContainer& container, PickAnswer<Customer>::Callback onChosen, QWidget* parent);

    QLineEdit* newNameField() const { return m_newName; }
    BusyButton* addButton() const { return m_add; }

protected:
    void choose(int sourceRow) override;
    void answer() override { m_answer.deliver(); }

private:
    void _add();

    ProviderContainer& m_container;
    PagedListModel<CustomerWithBalance>* m_model;
    QLineEdit* m_newName;
    BusyButton* m_add;
    ActionRunner* m_runner;
    PickAnswer<Customer> m_answer;
};

} // namespace tallimor
