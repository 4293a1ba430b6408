/*
 * Keeps an amount in cents as the form field's text, with no second copy of the value. cents()
 * parses that text on each call, and check() tests it against the rule given at construction.
 */
#include "widgets/money_field.h"

#include "core/money.h"

#include <QLineEdit>

namespace tallimor {

MoneyField::MoneyField(const QString& label, Rule rule, QWidget* parent)
    : FormField(label, static_cast<QWidget*>(nullptr), parent)
    , m_rule(rule)
{
    setPrefix(QStringLiteral("$ "));
    lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

qint64 MoneyField::cents() const
{
    return Money::parse(text());
}

void MoneyField::setCents(qint64 cents)
{
    setText(Money::plain(cents));
}

void MoneyField::setCentsOrEmpty(qint64 cents)
{
    setText(cents == 0 ? QString() : Money::plain(cents));
}

bool MoneyField::check()
{
    bool passes = true;
    QString message;
    switch (m_rule) {
    case Rule::Any:
        break;
    case Rule::AboveZero:
        passes = cents() > 0;
        message = kAboveZeroMessage;
        break;
    case Rule::ZeroOrMore:
        // Unreadable text parses to 0 and would pass the >= 0 test alone, so the text itself is
        // tested first.
        passes = Money::isPlainAmount(text()) && cents() >= 0;
        message = kZeroOrMoreMessage;
        break;
    }
    setError(passes ? QString() : message);
    return passes;
}

} // namespace tallimor
