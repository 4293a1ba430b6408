#include "widgets/derived_text.h"

#include "widgets/form_field.h"

namespace tallimor {

DerivedText::DerivedText(FormField* field)
    : QObject(field)
    , m_field(field)
{
    // setText() is no edit, so only the owner's typing stops the following.
    connect(field, &FormField::edited, this, [this] { m_following = false; });
}

void DerivedText::setDerived(const QString& text)
{
    m_derived = text;
    if (m_following)
        m_field->setText(text);
}

void DerivedText::follow()
{
    m_following = true;
    m_field->setText(m_derived);
}

} // namespace tallimor
