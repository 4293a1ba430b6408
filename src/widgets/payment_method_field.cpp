/*
 * Fills a combo box with the payment methods, storing each one's integer value as item data, which
 * method() and setMethod() use to convert.
 */
#include "widgets/payment_method_field.h"

#include <QComboBox>

namespace tallimor {

PaymentMethodField::PaymentMethodField(QWidget* parent)
    : FormField(QStringLiteral("Method"), new QComboBox, parent)
{
    QComboBox* box = comboBox();
    for (const PaymentMethod method : enumValues<PaymentMethod>())
        box->addItem(tallimor::label(method), int(method));
    fitDropDown(box);
}

PaymentMethod PaymentMethodField::method() const
{
    const QVariant chosen = comboBox()->currentData();
    return chosen.isValid() ? PaymentMethod(chosen.toInt()) : PaymentMethod::cash;
}

void PaymentMethodField::setMethod(PaymentMethod method)
{
    // findData gives -1 for a value without an item, which clears the selection.
    comboBox()->setCurrentIndex(comboBox()->findData(int(method)));
}

} // namespace tallimor
