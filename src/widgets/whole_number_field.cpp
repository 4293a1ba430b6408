/*
 * Parses the field's text afresh on each call and keeps no number of its own; the fallback stands
 * in for unreadable text in value(), but not in check().
 */
#include "widgets/whole_number_field.h"

#include <QLineEdit>
#include <QLocale>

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
    // Base 10 reads "010" as ten; "1,200" and numbers beyond qint64 fail.
    const qint64 number = text().trimmed().toLongLong(&isNumber, 10);
    return isNumber ? std::optional<qint64>(number) : std::nullopt;
}

qint64 WholeNumberField::value() const
{
    return typedValue().value_or(m_fallback);
}

void WholeNumberField::setValue(qint64 value)
{
    // Written without group separators, which typedValue() could not read back.
    setText(QString::number(value));
}

void WholeNumberField::requireBetween(const QString& name, qint64 minimum, qint64 maximum)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    m_range = {minimum, maximum};
    m_message = QStringLiteral("%1 must be between %2 and %3.").arg(name, us.toString(minimum), us.toString(maximum));
}

bool WholeNumberField::check()
{
    const std::optional<qint64> typed = typedValue();
    // With a range of 1 to 10, 10 passes while 11 and empty text fail, even when the fallback is
    // 5.
    const bool passes = !m_range || (typed && *typed >= m_range->first && *typed <= m_range->second);
    setError(passes ? QString() : m_message);
    return passes;
}

} // namespace tallimor
