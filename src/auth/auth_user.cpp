/*
 * Turns an optional profile row into an AuthUser, and an AuthUser into the JSON text of the cache.
 * fromAccount() reads its columns through small helpers that absorb a missing row, a missing
 * column or an unexpected JSON type, so odd data ends in a fallback and not in an error. toJson()
 * joins pairs that are encoded one at a time, which leaves the escaping to Qt and the key order to
 * this code.
 */
#include "auth/auth_user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tallimor {
namespace {

// A text column: absent or NULL is none; a value of another JSON type reads as its text.
std::optional<QString> text(const std::optional<QJsonObject>& row, const QString& column)
{
    if (!row)
        return std::nullopt;
    const QJsonValue value = row->value(column);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    // A number 42 reads as "42" and true as "true".
    return value.toVariant().toString();
}

qint64 truncatedRate(const std::optional<QJsonObject>& row)
{
    if (!row)
        return 0;
    const QJsonValue value = row->value(QStringLiteral("tax_rate_bps"));
    // A rate sent as text, such as "825", is not a JSON number and counts as 0.
    if (!value.isDouble())
        return 0;
    // Cuts toward zero: 825.9 becomes 825 and -1.5 becomes -1.
    const double rate = std::trunc(value.toDouble());
    // Guards the conversion only; no real rate comes near these bounds.
    constexpr double kLimit = 9.0e18;
    return qint64(std::clamp(rate, -kLimit, kLimit));
}

QString nameFromEmail(const QString& email)
{
    const qsizetype at = email.indexOf(u'@');
    return at >= 0 ? email.left(at) : QStringLiteral("Owner");
}

// One JSON value written the way QJsonDocument writes it (strings escaped).
QByteArray encodedValue(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at the top, so the value travels in a
    // one-element array: 5 is written as [5], and cutting the first and last byte leaves 5.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

AuthUser AuthUser::fromAccount(const QString& userId, const QString& userEmail, const std::optional<QJsonObject>& row)
{
    AuthUser user;
    user.id = userId;
    // Settled first, because the display name and the business e-mail below fall back to it.
    user.email = !userEmail.isEmpty() ? userEmail : text(row, QStringLiteral("email")).value_or(QString());
    // Trimmed before the test, so a name of blanks counts as missing.
    const QString displayName = text(row, QStringLiteral("display_name")).value_or(QString()).trimmed();
    user.displayName = !displayName.isEmpty() ? displayName : nameFromEmail(user.email);
    user.businessName = text(row, QStringLiteral("business_name")).value_or(QString());
    user.businessAddress = text(row, QStringLiteral("business_address")).value_or(QString());
    user.businessPhone = text(row, QStringLiteral("business_phone")).value_or(QString());
    user.businessEmail = text(row, QStringLiteral("business_email")).value_or(user.email);
    user.taxRateBps = truncatedRate(row);
    user.invoicePrefix = text(row, QStringLiteral("invoice_prefix")).value_or(QStringLiteral("INV-"));
    user.invoiceTerms = text(row, QStringLiteral("invoice_terms")).value_or(QString());
    return user;
}

QByteArray AuthUser::toJson() const
{
    const std::pair<const char*, QJsonValue> fields[] = {
        {"id", id},
        {"email", email},
        {"display_name", displayName},
        {"business_name", businessName},
        {"business_address", businessAddress},
        {"business_phone", businessPhone},
        {"business_email", businessEmail},
        {"tax_rate_bps", taxRateBps},
        {"invoice_prefix", invoicePrefix},
        {"invoice_terms", invoiceTerms},
    };
    QByteArray json = "{";
    for (const auto& [key, value] : fields) {
        // The text starts as "{", so a size of 1 means no pair is written yet and no comma is due.
        if (json.size() > 1)
            json += ',';
        json += encodedValue(QString::fromLatin1(key)) + ':' + encodedValue(value);
    }
    return json + '}';
}

} // namespace tallimor
