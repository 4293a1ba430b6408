#include "core/dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace tallimor::dates {

QString toIso(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseIso(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2}):?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    if (m.hasCaptured(7))
        msec = QString(m.captured(7) + QStringLiteral("000")).left(3).toInt();
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0,
                     m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    if (!time.isValid())
        return std::nullopt;

    if (!m.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);

    const QString zone = m.captured(8);
    int offsetSeconds = 0;
    if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) != 0) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toLocalTime();
}

QDateTime endOfDay(const QDateTime& value)
{
    return QDateTime(value.date(), QTime(23, 59, 59), Qt::LocalTime);
}

namespace {
const QLocale& usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QString formatDate(const QDateTime& value)
{
    return usLocale().toString(value.date(), QStringLiteral("MMM d, yyyy"));
}

QString formatDayDate(const QDateTime& value)
{
    return usLocale().toString(value.date(), QStringLiteral("ddd, MMM d, yyyy"));
}

QString formatDayMonth(const QDateTime& value)
{
    return usLocale().toString(value.date(), QStringLiteral("ddd, MMM d"));
}

} // namespace tallimor::dates
