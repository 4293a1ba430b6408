#pragma once
#include "data/models/customer.h"
#include "features/kit/form_page.h"
#include "features/parts/form_lines.h"

#include <QDateTime>
#include <optional>

namespace tallimor {

class CustomerChoiceCard;
class ItemLinesCard;
class MoneyField;
class PaymentMethodField;
class SummaryRows;
class SwitchRow;

// The form on which a sale is recorded: the customer, the items with their quantities, a
// discount and whether it is paid now and how, and "Complete sale", which stores the sale
// with its invoice and lands on it. Ctrl+Enter completes it; leaving with changes asks
// first.
class SaleCreateScreen : public FormPage {
    Q_OBJECT
public:
    explicit SaleCreateScreen(ProviderContainer& container, QWidget* parent = nullptr);

    const FormLines& lines() const { return m_lines; }
    std::optional<Customer> customer() const;
    // Taken when the screen opened, not when the sale is completed.
    QDateTime saleDate() const { return m_saleDate; }
    // The lines less the discount, never below 0; the invoice adds the tax.
    qint64 estimatedTotalCents() const;

private:
    void _refreshFigures();
    // Asks first when an item is reserved, unless that was asked already.
    void _submit(bool reservedAsked = false);

    const QDateTime m_saleDate;
    FormLines m_lines;

    CustomerChoiceCard* m_customer;
    ItemLinesCard* m_items;
    MoneyField* m_discount;
    SwitchRow* m_paidNow;
    PaymentMethodField* m_method;
    SummaryRows* m_summary;
    int m_totalRow;
};

} // namespace tallimor
