/*
 * Converts dates between text, QDateTime and LocalDateTime. Reading tries parseCanonical() first,
 * which checks fixed positions, and leaves every other form to the regular expression in
 * parseIso(); parseStored() takes the same two steps but needs no zone when the first succeeds.
 * The display functions share one fixed locale. avoidTimeZoneFileLookups() changes the environment
 * of the whole process, so it belongs before the first conversion.
 */
#include "core/dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace tallimor::dates {

QString toIso(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

char16_t unit(QChar c) { return c.unicode(); }
// Going through uchar keeps a byte from 0x80 up from being sign-extended into an unrelated code
// unit.
char16_t unit(char c) { return char16_t(uchar(c)); }

// The form the program itself writes, "yyyy-MM-ddTHH:mm:ss.zzz", read without a regular
// expression (listings read several dates per row), from QStringView and UTF-8 bytes alike:
// the wall-clock time, not yet placed in a zone.
template <typename Text>
std::optional<LocalDateTime> parseCanonical(Text t)
{
    const auto at = [t](qsizetype i) { return unit(t[i]); };
    // The size is tested first, which keeps the fixed positions below inside the text.
    if (t.size() != 23 || at(4) != u'-' || at(7) != u'-' || at(10) != u'T' || at(13) != u':' || at(16) != u':'
        || at(19) != u'.')
        return std::nullopt;
    // A character that is no digit gives -1, which fromParts() refuses for every part, so the
    // whole text is rejected.
    const auto number = [at](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = at(i);
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    return LocalDateTime::fromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                                    number(17, 2), number(20, 3));
}

} // namespace

// A TZ that already has a value is left alone; an empty one is treated as unset.
void avoidTimeZoneFileLookups()
{
    // With TZ unset, the C library looks at /etc/localtime again on every local-time
    // conversion (one stat each); naming the same zone explicitly lets it keep what it read.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

std::optional<LocalDateTime> parseStored(QByteArrayView utf8)
{
    if (auto canonical = parseCanonical(utf8))
        return canonical;
    // An impossible date such as February 30 in the canonical form also gets here, and is refused
    // again by the QDate check in parseIso().
    if (auto other = parseIso(QString::fromUtf8(utf8)))
        return LocalDateTime(*other);
    return std::nullopt;
}

QString toIso(const LocalDateTime& value)
{
    // The same text toIso(QDateTime) writes, without asking the zone.
    if (value.isNull())
        return {};
    return value.date().toString(u"yyyy-MM-dd") + u'T' + value.time().toString(u"HH:mm:ss.zzz");
}

std::optional<QDateTime> parseIso(const QString& text)
{
    if (auto canonical = parseCanonical(QStringView(text)))
        return canonical->toDateTime();

    // Groups 1 to 3 are the date, 4 to 7 the time down to the fraction, 8 the zone. The zone does
    // not depend on the time, so "2025-05-03Z" is accepted as midnight UTC. Ignoring case also
    // admits "t" and "z".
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
    // Padding and then cutting to three digits truncates without rounding: "5" becomes "5000" and
    // then 500, "123456" becomes 123.
    if (m.hasCaptured(7))
        msec = QString(m.captured(7) + QStringLiteral("000")).left(3).toInt();
    // Parts that were not given count as 0, so a bare date means midnight.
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
        // "+05:30" becomes "0530", hence 5 * 3600 + 30 * 60 = 19800 seconds; "-05" has no minutes
        // and gives -18000.
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // The parts are wall time at the given offset, so they are placed there first and only then
    // converted to local time.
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

QString formatShortMonth(const QDate& month) { return usLocale().toString(month, QStringLiteral("MMM")); }

QString formatMonthYear(const QDate& month) { return usLocale().toString(month, QStringLiteral("MMMM yyyy")); }

QString formatTimestamp(const LocalDateTime& value)
{
    QString text = toIso(value);
    // Position 10 is the 'T' after the ten characters of the date. A null value gives empty text,
    // which has no such position.
    if (!text.isEmpty())
        text[10] = u' ';
    return text;
}

} // namespace tallimor::dates
