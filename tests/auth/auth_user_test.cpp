// The account built from the sign-in user and its profile row, its cache encoding, and the
// sign-in messages in the program's words.
#include "auth/auth_user.h"
#include "auth/supabase_auth_service.h"
#include "auth/client_fixtures.h" // readable QString failures

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tallimor {
namespace {

// Text that does not parse gives an empty object, not nullopt, so a typo in a literal acts as a
// row without columns and the fallbacks take over quietly.
std::optional<QJsonObject> row(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

struct DisplayNameCase {
    const char* name;
    QString userEmail;
    // nullopt stands for an account without a profile row, a different input from a row that lacks
    // columns.
    std::optional<QJsonObject> row;
    QString expected;
};

TEST(AuthUser, DisplayNameFallsBackToTheEmailBeforeItsFirstAt)
{
    // The order tried is the trimmed row name, then the e-mail up to its first @, then Owner.
    // "a@b@c" gives "a", where cutting at the last @ would give "a@b". "@x" gives an empty name
    // that stays empty, because Owner stands in only when there is no @ or no e-mail.
    const DisplayNameCase cases[] = {
        {"no row: the part before @", QStringLiteral("ann.lee@shop.test"), std::nullopt, QStringLiteral("ann.lee")},
        {"first @ wins", QStringLiteral("a@b@c"), std::nullopt, QStringLiteral("a")},
        {"no @ at all", QStringLiteral("owner-without-at"), std::nullopt, QStringLiteral("Owner")},
        {"no e-mail anywhere", QString(), std::nullopt, QStringLiteral("Owner")},
        {"e-mail starting with @", QStringLiteral("@x"), std::nullopt, QString()},
        {"row name trimmed", QStringLiteral("a@b"), row(R"({"display_name":"  Dana  "})"), QStringLiteral("Dana")},
        {"row name only spaces", QStringLiteral("sam@b"), row(R"({"display_name":"   "})"), QStringLiteral("sam")},
        {"row name NULL", QStringLiteral("kim@b"), row(R"({"display_name":null})"), QStringLiteral("kim")},
        {"user without e-mail: the row's", QString(), row(R"({"email":"row@b"})"), QStringLiteral("row")},
    };
    for (const DisplayNameCase& c : cases)
        EXPECT_EQ(AuthUser::fromAccount(QStringLiteral("u1"), c.userEmail, c.row).displayName, c.expected) << c.name;
}

TEST(AuthUser, MissingOrNullColumnsTakeTheirFallbacks)
{
    // No row and a row whose listed columns are all null must give the same account. If a null
    // were read as an empty string, the invoice prefix would lose its INV- and the business e-mail
    // its fallback.
    for (const std::optional<QJsonObject>& bare : {std::optional<QJsonObject>(), row(R"({"business_name":null,
            "business_address":null,"business_phone":null,"business_email":null,"tax_rate_bps":null,
            "invoice_prefix":null,"invoice_terms":null,"email":null})")}) {
        const AuthUser user = AuthUser::fromAccount(QStringLiteral("u1"), QStringLiteral("me@shop.test"), bare);
        EXPECT_EQ(user.id, QStringLiteral("u1"));
        EXPECT_EQ(user.email, QStringLiteral("me@shop.test"));
        EXPECT_EQ(user.businessName, QString());
        EXPECT_EQ(user.businessAddress, QString());
        EXPECT_EQ(user.businessPhone, QString());
        EXPECT_EQ(user.businessEmail, QStringLiteral("me@shop.test"));
        EXPECT_EQ(user.taxRateBps, 0);
        EXPECT_EQ(user.invoicePrefix, QStringLiteral("INV-"));
        EXPECT_EQ(user.invoiceTerms, QString());
    }
}

TEST(AuthUser, PresentColumnsAreTakenAsTheyAre)
{
    const AuthUser user = AuthUser::fromAccount(QStringLiteral("u1"), QString(), row(R"({
        "email":"row@shop.test","business_name":"Shop","business_address":"1 Road","business_phone":"555",
        "business_email":"","tax_rate_bps":825.9,"invoice_prefix":"","invoice_terms":"Net 7"})"));
    EXPECT_EQ(user.email, QStringLiteral("row@shop.test"));
    EXPECT_EQ(user.businessName, QStringLiteral("Shop"));
    EXPECT_EQ(user.businessAddress, QStringLiteral("1 Road"));
    EXPECT_EQ(user.businessPhone, QStringLiteral("555"));
    EXPECT_EQ(user.businessEmail, QString()) << "an empty value is a value, not a missing one";
    EXPECT_EQ(user.taxRateBps, 825) << "truncated, not rounded";
    EXPECT_EQ(user.invoicePrefix, QString());
    EXPECT_EQ(user.invoiceTerms, QStringLiteral("Net 7"));

    // The sign-in service's e-mail wins over the row's.
    EXPECT_EQ(AuthUser::fromAccount(QStringLiteral("u1"), QStringLiteral("auth@shop.test"), row(R"({"email":"row@shop.test"})")).email,
              QStringLiteral("auth@shop.test"));
}

TEST(AuthUser, CacheJsonKeepsItsKeyOrderAndEscapesText)
{
    AuthUser user = AuthUser::fromAccount(QStringLiteral("u1"), QStringLiteral("me@shop.test"), std::nullopt);
    user.businessName = QStringLiteral("Ann's \"Best\" — Rentals");
    user.taxRateBps = 825;
    EXPECT_EQ(user.toJson(),
              QByteArray(R"({"id":"u1","email":"me@shop.test","display_name":"me","business_name":"Ann's \"Best\" — Rentals",)"
                         R"("business_address":"","business_phone":"","business_email":"me@shop.test","tax_rate_bps":825,)"
                         R"("invoice_prefix":"INV-","invoice_terms":""})"));
    // Reading it back shows that the escaped quotes return as the same text and that the tax rate
    // is written as a number, not a string.
    const QJsonObject parsed = QJsonDocument::fromJson(user.toJson()).object();
    EXPECT_EQ(parsed.value(QStringLiteral("business_name")).toString(), user.businessName);
    EXPECT_TRUE(parsed.value(QStringLiteral("tax_rate_bps")).isDouble());
}

TEST(Friendly, TurnsTheServiceMessagesIntoTheProgramsWords)
{
    // A known phrase is matched anywhere in the message, whatever its case: "INVALID LOGIN"
    // matches without the word credentials, and text around "EMAIL NOT CONFIRMED" does no harm. An
    // unknown message comes back unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Invalid login credentials"), QStringLiteral("Wrong email or password.")},
        {QStringLiteral("INVALID LOGIN"), QStringLiteral("Wrong email or password.")},
        {QStringLiteral("Email not confirmed"), QStringLiteral("Please confirm your email first — check your inbox.")},
        {QStringLiteral("error: EMAIL NOT CONFIRMED yet"), QStringLiteral("Please confirm your email first — check your inbox.")},
        {QStringLiteral("Too many requests"), QStringLiteral("Too many requests")},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(friendly(message), expected) << message.toStdString();
}

} // namespace
} // namespace tallimor
