#include "core/money.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace tallimor::Money {
namespace {
const QLocale& usLocale()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::English, QLocale::UnitedStates);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return locale;
}
} // namespace

QString format(qint64 cents)
{
    const double amount = static_cast<double>(cents) / 100.0;
    const QString number = usLocale().toString(std::fabs(amount), 'f', 2);
    return (amount < 0 ? QStringLiteral("-USD") : QStringLiteral("USD")) + number;
}

QString plain(qint64 cents)
{
    return QString::number(static_cast<double>(cents) / 100.0, 'f', 2);
}

qint64 parse(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            kept.append(c);
    }
    kept = kept.trimmed();
    if (kept.isEmpty())
        return 0;

    // A decimal number: optional sign, digits with at most one point, at least one digit.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    if (!number.match(kept).hasMatch())
        return 0;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    if (!ok)
        return 0;
    const double scaled = std::round(value * 100.0); // halves away from zero
    constexpr double limit = 9.2e18;
    if (!std::isfinite(scaled) || scaled > limit || scaled < -limit)
        return 0;
    return static_cast<qint64>(scaled);
}

} // namespace tallimor::Money
