#pragma once
#include <QList>

class QLayout;
class QWidget;

namespace tallimor {

class FormField;

// The widgets a form's Tab visits, in the order its layout shows them (nested layouts and
// rows included; a field counts once, by its input).
QList<QWidget*> tabChainOf(const QLayout* layout);
// The form fields in the same order.
QList<FormField*> formFieldsOf(const QLayout* layout);
// Makes Tab go through `chain` in order.
void setTabChain(const QList<QWidget*>& chain);

} // namespace tallimor
