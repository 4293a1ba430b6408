/*
 * Holds an amount as text in a form field and converts it to and from cents through Money, while
 * check() judges the typed text itself.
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
    const std::optional<qint64> amount = Money::typedAmount(text());
    QString message;
    // Tested first, so an amount out of range gets its own message even if typedAmount() gives no
    // value for it. For a readable 0, AboveZero fails (0 <= 0) and ZeroOrMore passes (0 < 0 is
    // false).
    if (Money::typedAmountProblem(text()) == Money::AmountProblem::OutOfRange)
        message = kTooLargeMessage;
    else if (!amount)
        message = kUnreadableMessage;
    else if (m_rule == Rule::AboveZero && *amount <= 0)
        message = kAboveZeroMessage;
    else if (m_rule == Rule::ZeroOrMore && *amount < 0)
        message = kZeroOrMoreMessage;
    setError(message);
    return message.isEmpty();
}

} // namespace tallimor
