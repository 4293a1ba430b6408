#include "core/money.h"

#include "core/money_bounds.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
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

// The magnitude as unsigned, so the most negative amount has one too.
quint64 magnitude(qint64 cents)
{
    return cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
}

QString centsPart(quint64 abs)
{
    return QString::number(abs % 100).rightJustified(2, u'0');
}
} // namespace

// Integer arithmetic throughout: a double would drop cents above 2^53.
QString format(qint64 cents)
{
    const quint64 abs = magnitude(cents);
    const QString number = usLocale().toString(abs / 100) + u'.' + centsPart(abs);
    return (cents < 0 ? QStringLiteral("-USD") : QStringLiteral("USD")) + number;
}

QString plain(qint64 cents)
{
    const quint64 abs = magnitude(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(abs / 100) + u'.' + centsPart(abs);
}

qint64 parse(const QString& text)
{
    // An optional leading '-', digits with at most one point, at least one digit; every
    // character but digits, '.' and '-' is skipped as if absent.
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max()) + 1; // |qint64 min|
    bool first = true;
    bool negative = false;
    bool seenPoint = false;
    bool seenDigit = false;
    int decimals = 0;     // fraction digits read into `cents`
    bool roundUp = false; // the third fraction digit is 5 or more: a half or above
    quint64 cents = 0;    // the whole part and up to two fraction digits

    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'-') {
            if (!first)
                return 0;
            negative = true;
        } else if (u == u'.') {
            if (seenPoint)
                return 0;
            seenPoint = true;
        } else if (u >= u'0' && u <= u'9') {
            seenDigit = true;
            const unsigned digit = u - u'0';
            if (seenPoint && decimals == 2) {
                roundUp = digit >= 5;
                decimals = 3;
            } else if (!seenPoint || decimals < 2) {
                // Too large stays too large whatever follows: unreadable either way.
                if (cents > kLimit / 10 || cents * 10 + digit > kLimit)
                    return 0;
                cents = cents * 10 + digit;
                if (seenPoint)
                    ++decimals;
            }
        } else {
            continue;
        }
        first = false;
    }
    if (!seenDigit)
        return 0;

    for (int i = decimals; i < 2; ++i) {
        if (cents > kLimit / 10)
            return 0;
        cents *= 10;
    }
    if (roundUp)
        ++cents;
    if (cents > kLimit - (negative ? 0 : 1))
        return 0;
    return negative ? qint64(quint64(0) - cents) : qint64(cents);
}

bool isPlainAmount(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^(\\$|USD)?\\s*-?[0-9,]*(\\.[0-9]*)?$"));
    QString trimmed = text.trimmed();
    trimmed.remove(QLatin1Char(' '));
    const bool hasDigit = std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); });
    return trimmed.isEmpty() || (hasDigit && amount.match(trimmed).hasMatch());
}

namespace {

// The whole part of a plain amount ("1,250" of "$1,250.00"): commas, if any, every three
// digits from the point, so "12,50" or "1,2,3" never run together into another number.
bool wellGrouped(const QString& typed)
{
    QString text = typed;
    text.remove(QLatin1Char(' '));
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    qsizetype begin = end;
    while (begin > 0 && (text[begin - 1].isDigit() || text[begin - 1] == u','))
        --begin;
    const QString whole = text.mid(begin, end - begin);
    if (!whole.contains(u','))
        return true;
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+$"));
    return grouped.match(whole).hasMatch();
}

} // namespace

AmountProblem typedAmountProblem(const QString& text)
{
    if (!isPlainAmount(text))
        return AmountProblem::NotAnAmount;
    const auto digitFrom = [](char16_t first) { return [first](QChar c) { return c >= first && c <= u'9'; }; };
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && std::count_if(text.cbegin() + point, text.cend(), digitFrom(u'0')) > 2)
        return AmountProblem::TooManyDecimals;
    if (!wellGrouped(text))
        return AmountProblem::BadGrouping;
    const qint64 cents = parse(text);
    // parse reads what does not fit in qint64 as 0.
    const bool tooLong = cents == 0 && std::any_of(text.cbegin(), text.cend(), digitFrom(u'1'));
    if (tooLong || cents > kMaxAmountCents || cents < -kMaxAmountCents)
        return AmountProblem::OutOfRange;
    return AmountProblem::None;
}

std::optional<qint64> typedAmount(const QString& text)
{
    if (typedAmountProblem(text) != AmountProblem::None)
        return std::nullopt;
    return parse(text);
}

} // namespace tallimor::Money
