/*
 * Turns rows of agreement templates into records and back, and checks template text for tokens
 * that would not be filled. Reading from a hash goes through readRecord, which finds the places of
 * the names in columns() and then calls fromRow, the same path a listing takes. The column enum
 * and kColumns are one list in two forms and must change together. One placeholder table serves
 * both the public list and the check.
 */
#include "data/models/agreement_template.h"

#include "data/models/row_reader.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// ColumnCount stands last so that it equals the number of columns and sizes kColumns; a new column
// goes before it.
enum Column { Id, Name, Body, Version, IsDefault, UpdatedAt, ColumnCount };
}
// Extra entries fail to compile, but a missing one leaves an empty name at the end, and swapped
// ones make fromRow read the wrong column.
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("name"),
    QLatin1String("body"),
    QLatin1String("version"),
    QLatin1String("is_default"),
    QLatin1String("updated_at"),
};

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

std::span<const AgreementPlaceholder> agreementPlaceholders()
{
    // The span points into a constexpr array with static storage, so a caller may keep it.
    return kPlaceholders;
}

QStringList unknownPlaceholders(const QString& body)
{
    // A token has no brace inside, so "{{a}}{{b}}" gives two matches, and "{{}}" counts as one.
    static const QRegularExpression token(QStringLiteral("\\{\\{[^{}]*\\}\\}"));
    QStringList unknown;
    for (const QRegularExpressionMatch& match : token.globalMatch(body)) {
        const QString text = match.captured();
        const bool known = std::any_of(kPlaceholders.cbegin(), kPlaceholders.cend(),
                                       [&text](const AgreementPlaceholder& p) { return text == p.token; });
        // Scanning the list drops repeats while keeping first-appearance order, which a hash set
        // would lose.
        if (!known && !unknown.contains(text))
            unknown << text;
    }
    return unknown;
}

AgreementTemplate AgreementTemplate::fromMap(const Row& row)
{
    return readRecord<AgreementTemplate>(row);
}

std::span<const QLatin1String> AgreementTemplate::columns()
{
    return kColumns;
}

AgreementTemplate AgreementTemplate::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    AgreementTemplate t;
    t.id = read::requiredText(row, at[col::Id]);
    t.name = read::text(row, at[col::Name]);
    t.body = read::text(row, at[col::Body]);
    t.version = read::integer(row, at[col::Version], 1);
    t.isDefault = read::flag(row, at[col::IsDefault]);
    t.updatedAt = read::timestamp(row, at[col::UpdatedAt]);
    return t;
}

// The keys are the names in kColumns, so fromMap finds each value again.
Row AgreementTemplate::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("body"), body},
        {QStringLiteral("version"), version},
        {QStringLiteral("is_default"), write::flag(isDefault)},
        {QStringLiteral("updated_at"), write::date(updatedAt)},
    };
}

} // namespace tallimor
