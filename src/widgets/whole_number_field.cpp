/*
 * Parses the field's text afresh on each request and stores no number of its own; value replaces
 * unreadable text with the fallback, while check judges the text itself.
 */
#include "widgets/whole_number_field.h"

#include <QLineEdit>

namespace tallimor {

WholeNumberField::WholeNumberField(const QString& label, qint64 fallback, QWidget* parent)
    : FormField(label, static_cast<QWidget*>(nullptr), parent)
    , m_fallback(fallback)
{
    lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
}

std::optional<qint64> WholeNumberField::typedValue() const
{
    bool isNumber = false;
    // The text " 12 " gives 12, while "12.5" or a number beyond 64 bits gives no value.
    const qint64 number = text().trimmed().toLongLong(&isNumber, 10);
    return isNumber ? std::optional<qint64>(number) : std::nullopt;
}

qint64 WholeNumberField::value() const
{
    return typedValue().value_or(m_fallback);
}

void WholeNumberField::setValue(qint64 value)
{
    setText(QString::number(value));
}

void WholeNumberField::requireAtLeast(qint64 minimum, const QString& message)
{
    m_minimum = minimum;
    m_message = message;
}

bool WholeNumberField::check()
{
    const std::optional<qint64> typed = typedValue();
    // Tests what was typed, not value(): with a minimum of 1 and a fallback of 5, an empty field
    // still fails.
    const bool passes = !m_minimum || (typed && *typed >= *m_minimum);
    setError(passes ? QString() : m_message);
    return passes;
}

} // namespace tallimor
