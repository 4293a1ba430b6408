// The account row as the account service could send it: any JSON gives an account, and the
// account's cached encoding holds exactly its fields.
#include "auth/auth_user.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const std::optional<QJsonObject> row =
        document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt;
    const tallimor::AuthUser user = tallimor::AuthUser::fromAccount(QStringLiteral("u1"), QString(), row);

    // The cache's encoding holds every field exactly as the account has it.
    const QJsonDocument cached = QJsonDocument::fromJson(user.toJson());
    if (!cached.isObject())
        std::abort();
    const QJsonObject o = cached.object();
    const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    if (o.size() != 10 || text("id") != user.id || text("email") != user.email
        || text("display_name") != user.displayName || text("business_name") != user.businessName
        || text("business_address") != user.businessAddress || text("business_phone") != user.businessPhone
        || text("business_email") != user.businessEmail || text("invoice_prefix") != user.invoicePrefix
        || text("invoice_terms") != user.invoiceTerms
        || o.value(QLatin1String("tax_rate_bps")).toDouble() != double(user.taxRateBps))
        std::abort();
    return 0;
}
