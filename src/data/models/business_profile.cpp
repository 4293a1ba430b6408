#include "data/models/business_profile.h"

#include "data/models/row_reader.h"

namespace tallimor {

BusinessProfile BusinessProfile::fromMap(const Row& row)
{
    BusinessProfile p;
    p.id = read::integer(row, QStringLiteral("id"), 1);
    p.businessName = read::text(row, QStringLiteral("business_name"));
    p.ownerName = read::text(row, QStringLiteral("owner_name"));
    p.email = read::text(row, QStringLiteral("email"));
    p.phone = read::text(row, QStringLiteral("phone"));
    p.address = read::text(row, QStringLiteral("address"));
    p.taxRateBps = read::integer(row, QStringLiteral("tax_rate_bps"), 0);
    p.invoicePrefix = read::text(row, QStringLiteral("invoice_prefix"), QStringLiteral("INV-"));
    p.nextInvoiceNumber = read::integer(row, QStringLiteral("next_invoice_number"), 1001);
    p.invoiceTerms = read::text(row, QStringLiteral("invoice_terms"));
    p.onboardingComplete = read::flag(row, QStringLiteral("onboarding_complete"));
    return p;
}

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
    BusinessProfile copy = *this;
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
