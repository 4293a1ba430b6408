/*
 * Caps and checks the text of form fields and puts each failure on the field it belongs to.
 */
#include "features/kit/bounded_fields.h"

#include "data/models/text_bounds.h"
#include "widgets/form_field.h"

namespace tallimor {

void capLengths(const QList<BoundedField>& fields)
{
    for (const BoundedField& bounded : fields)
        bounded.field->setMaxLength(bounded.bound);
}

bool checkLengths(const QList<BoundedField>& fields)
{
    bool allPass = true;
    for (const BoundedField& bounded : fields) {
        // With a bound of 5, five letters between spaces pass and six letters fail. The loop goes
        // on after a failure, so every field over its bound gets its error.
        if (bounded.field->text().trimmed().size() > bounded.bound) {
            bounded.field->setError(TextBounds::keepWithin(bounded.bound));
            allPass = false;
        }
    }
    return allPass;
}

void checkRequiredText(FormField* field)
{
    if (field->checkRequired() && !TextBounds::hasVisibleText(field->text()))
        field->setError(QStringLiteral("Required"));
}

} // namespace tallimor
