// Money::parse on any text: never crashes, stays linear, agrees with a slow reading of short
// numbers, and whatever it reads, plain and format write back as text giving the same cents.
#include "core/money.h"

#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// The rule read the long way: keep the characters, match the whole number, then round the
// exact decimal in 128 bits. Only for short text, where 128 bits cannot overflow.
std::optional<qint64> slowParse(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            kept.append(c);
    }
    if (kept.size() > 30)
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral(R"(^-?([0-9]+\.?[0-9]*|\.[0-9]+)$)"));
    if (!number.match(kept).hasMatch())
        return 0;
    const bool negative = kept.startsWith(u'-');
    const QString digits = negative ? kept.mid(1) : kept;
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = (point < 0 ? QString() : digits.mid(point + 1)) + QStringLiteral("000");
    __int128 cents = 0;
    for (const QChar c : whole)
        cents = cents * 10 + (c.unicode() - u'0');
    cents = cents * 100 + (fraction[0].unicode() - u'0') * 10 + (fraction[1].unicode() - u'0');
    if (fraction[2] >= u'5')
        ++cents;
    const __int128 limit = __int128(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (cents > limit)
        return 0;
    return qint64(negative ? -cents : cents);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint64 cents = tallimor::Money::parse(text);
    if (const std::optional<qint64> expected = slowParse(text); expected && *expected != cents)
        std::abort();
    if (tallimor::Money::parse(tallimor::Money::plain(cents)) != cents)
        std::abort();
    if (tallimor::Money::parse(tallimor::Money::format(cents)) != cents)
        std::abort();
    // Anything outside digits, '.' and '-' is skipped, so it cannot change the answer.
    if (tallimor::Money::parse(QStringLiteral("$ ") + text + QStringLiteral(" USD")) != cents)
        std::abort();
    return 0;
}
