/*
 * Describes how an agreement template maps to its table and which placeholders its body may hold.
 * The field list feeds the record macro, while the placeholder list serves both
 * agreementPlaceholders and unknownPlaceholders, so a token added there is listed and recognised
 * at once.
 */
#include "data/models/agreement_template.h"

#include "data/models/record_table.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tallimor {

namespace {

using T = AgreementTemplate;
constexpr std::array kFields{
    column<&T::id>("id", Key),
    column<&T::name>("name", NoDefault),
    column<&T::body>("body", NoDefault),
    column<&T::version>("version"),
    column<&T::isDefault>("is_default"),
    column<&T::updatedAt>("updated_at"),
};

// The count is written out: a ninth entry does not compile until it is raised, and removing one
// without lowering it leaves an entry with an empty token.
constexpr std::array<AgreementPlaceholder, 8> kPlaceholders{{
    {QLatin1StringView("{{customer_name}}"), QLatin1StringView("Customer full name")},
    {QLatin1StringView("{{business_name}}"), QLatin1StringView("Your business name")},
    {QLatin1StringView("{{item_name}}"), QLatin1StringView("Item or list of items")},
    {QLatin1StringView("{{rental_start}}"), QLatin1StringView("Rental start date")},
    {QLatin1StringView("{{return_date}}"), QLatin1StringView("Expected return date")},
    {QLatin1StringView("{{deposit_amount}}"), QLatin1StringView("Deposit amount")},
    {QLatin1StringView("{{invoice_total}}"), QLatin1StringView("Invoice total")},
    {QLatin1StringView("{{date_today}}"), QLatin1StringView("Today's date")},
}};

} // namespace

TALLIMOR_STORED_RECORD(AgreementTemplate, "agreement_templates", kFields)

std::span<const AgreementPlaceholder> agreementPlaceholders()
{
    return kPlaceholders;
}

QStringList unknownPlaceholders(const QString& body)
{
    // Excluding braces inside keeps a match from running into the next token. "{{}}" matches and
    // is reported; an unclosed "{{name" is not.
    static const QRegularExpression token(QStringLiteral("\\{\\{[^{}]*\\}\\}"));
    QStringList unknown;
    for (const QRegularExpressionMatch& match : token.globalMatch(body)) {
        const QString text = match.captured();
        // The comparison is exact, spaces and case included: "{{item_name}}" is known, "{{
        // item_name }}" is not.
        const bool known = std::any_of(kPlaceholders.cbegin(), kPlaceholders.cend(),
                                       [&text](const AgreementPlaceholder& p) { return text == p.token; });
        if (!known && !unknown.contains(text))
            unknown << text;
    }
    return unknown;
}

} // namespace tallimor
