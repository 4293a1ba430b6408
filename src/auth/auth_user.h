#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tallimor {

// The signed-in account: who signed in and the business details of its profile row.
struct AuthUser {
    QString id;
    QString email;
    QString displayName;
    QString businessName;
    QString businessAddress;
    QString businessPhone;
    QString businessEmail;
    qint64 taxRateBps = 0;
    QString invoicePrefix = QStringLiteral("INV-");
    QString invoiceTerms;

    // The account from the sign-in service's user and its `accounts` row (none when the
    // account has no row). A column that is missing or NULL takes its fallback: the e-mail
    // the row's, the display name the e-mail's part before "@" (or "Owner" without one),
    // the business e-mail the account's, the prefix "INV-", every other text "", the tax
    // rate 0 (a fractional rate is truncated).
    static AuthUser fromAccount(const QString& userId, const QString& userEmail, const std::optional<QJsonObject>& row);

    // The cache's encoding: one compact JSON object with the keys in a fixed order (id,
    // email, display_name, business_name, business_address, business_phone,
    // business_email, tax_rate_bps, invoice_prefix, invoice_terms). Written by hand
    // because QJsonObject sorts its keys.
    QByteArray toJson() const;

    bool operator==(const AuthUser&) const = default;
};

} // namespace tallimor
