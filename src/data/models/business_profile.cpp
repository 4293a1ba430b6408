/*
 * Reads the business profile from a result row or a hash, writes it back as a hash, and makes
 * edited copies. Both ways of reading end in fromRow, which takes its positions from the names in
 * columns(). An edit does not touch the original: copyWith returns a new record, whose toMap then
 * gives the values to store.
 */
#include "data/models/business_profile.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
// The numbers index kColumns: TaxRateBps is 6, and entry 6 there is "tax_rate_bps". Insert a
// column at the same place in both.
enum Column { Id, BusinessName, OwnerName, Email, Phone, Address, TaxRateBps, InvoicePrefix,
    NextInvoiceNumber, InvoiceTerms, OnboardingComplete, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("business_name"),
    QLatin1String("owner_name"),
    QLatin1String("email"),
    QLatin1String("phone"),
    QLatin1String("address"),
    QLatin1String("tax_rate_bps"),
    QLatin1String("invoice_prefix"),
    QLatin1String("next_invoice_number"),
    QLatin1String("invoice_terms"),
    QLatin1String("onboarding_complete"),
};

} // namespace

BusinessProfile BusinessProfile::fromMap(const Row& row)
{
    return readRecord<BusinessProfile>(row);
}

std::span<const QLatin1String> BusinessProfile::columns()
{
    return kColumns;
}

// The record starts with its in-class defaults, but each field is then assigned from the row, so
// the defaults survive here only where the same value is passed to the reader.
BusinessProfile BusinessProfile::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    BusinessProfile p;
    p.id = read::integer(row, at[col::Id], 1);
    p.businessName = read::text(row, at[col::BusinessName]);
    p.ownerName = read::text(row, at[col::OwnerName]);
    p.email = read::text(row, at[col::Email]);
    p.phone = read::text(row, at[col::Phone]);
    p.address = read::text(row, at[col::Address]);
    p.taxRateBps = read::integer(row, at[col::TaxRateBps], 0);
    // "INV-" here and 1001 below repeat the initialisers in the struct; change them in both
    // places.
    p.invoicePrefix = read::text(row, at[col::InvoicePrefix], QStringLiteral("INV-"));
    p.nextInvoiceNumber = read::integer(row, at[col::NextInvoiceNumber], 1001);
    // No default text is passed here, so the terms in the struct's initialiser are not carried
    // over.
    p.invoiceTerms = read::text(row, at[col::InvoiceTerms]);
    p.onboardingComplete = read::flag(row, at[col::OnboardingComplete]);
    return p;
}

// The map holds the whole record, including nextInvoiceNumber as it was when this record was read.
Row BusinessProfile::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("business_name"), businessName},
        {QStringLiteral("owner_name"), ownerName},
        {QStringLiteral("email"), email},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("address"), address},
        {QStringLiteral("tax_rate_bps"), taxRateBps},
        {QStringLiteral("invoice_prefix"), invoicePrefix},
        {QStringLiteral("next_invoice_number"), nextInvoiceNumber},
        {QStringLiteral("invoice_terms"), invoiceTerms},
        {QStringLiteral("onboarding_complete"), write::flag(onboardingComplete)},
    };
}

BusinessProfile BusinessProfile::copyWith(const Changes& c) const
{
    // Starting from a full copy carries over the fields Changes lacks: a profile at invoice 1005
    // stays at 1005.
    BusinessProfile copy = *this;
    // An absent change keeps the current value, while a present one wins even when empty or zero:
    // an email of "" clears the email, and a rate of 0 replaces 825.
    copy.businessName = c.businessName.value_or(businessName);
    copy.ownerName = c.ownerName.value_or(ownerName);
    copy.email = c.email.value_or(email);
    copy.phone = c.phone.value_or(phone);
    copy.address = c.address.value_or(address);
    copy.taxRateBps = c.taxRateBps.value_or(taxRateBps);
    copy.invoicePrefix = c.invoicePrefix.value_or(invoicePrefix);
    copy.invoiceTerms = c.invoiceTerms.value_or(invoiceTerms);
    copy.onboardingComplete = c.onboardingComplete.value_or(onboardingComplete);
    return copy;
}

} // namespace tallimor
