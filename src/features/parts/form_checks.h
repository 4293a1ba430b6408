#pragma once

#include <QString>

class QWidget;

namespace tallimor {

class CustomerChoiceCard;
class FormLines;

// What a form that rents out or sells items checks before anything else, in this order: a
// customer is chosen, and at least one item is on it. The first that fails is said in a
// snack-bar message on `screen`.
bool hasCustomerAndLines(QWidget* screen, const CustomerChoiceCard& customer, const FormLines& lines);

// What the customer chosen and the lines say, beside the fields, for telling whether such a
// form was changed (UnsavedChanges).
QString choiceState(const CustomerChoiceCard& customer, const FormLines& lines);

} // namespace tallimor
