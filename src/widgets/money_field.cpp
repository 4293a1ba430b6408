#include "widgets/money_field.h"

#include "core/money.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace tallimor {
namespace {

// An amount as people type one: digits with an optional point, maybe a "$" or "USD" in
// front and group commas. Money::parse would quietly drop any letters.
bool isPlainAmount(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^(\\$|USD)?\\s*-?[0-9,]*(\\.[0-9]*)?$"));
    QString trimmed = text.trimmed();
    trimmed.remove(QLatin1Char(' '));
    const bool hasDigit = std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); });
    return trimmed.isEmpty() || (hasDigit && amount.match(trimmed).hasMatch());
}

} // namespace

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
        passes = isPlainAmount(text()) && cents() >= 0;
        message = kZeroOrMoreMessage;
        break;
    }
    setError(passes ? QString() : message);
    return passes;
}

} // namespace tallimor
