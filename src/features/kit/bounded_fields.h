#pragma once
#include <QList>

namespace tallimor {

class FormField;

// A text field of a form and the most characters it takes (see TextBounds).
struct BoundedField {
    FormField* field;
    int bound;
};

// Line edits stop taking characters at their bound as they are typed or pasted into.
void capLengths(const QList<BoundedField>& fields);
// Each field whose trimmed text is over its bound gets an error saying so; a plain-text box
// has no cap, so the form checks every field. True when all pass.
bool checkLengths(const QList<BoundedField>& fields);

// FormField::checkRequired, and text of nothing but control characters fails it too.
void checkRequiredText(FormField* field);

} // namespace tallimor
