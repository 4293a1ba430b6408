/*
 * Maps the business profile to its table and makes edited copies of it. The field list gives each
 * member its column and feeds the record macro; copyWith works on values in memory and stores
 * nothing.
 */
#include "data/models/business_profile.h"

#include "data/models/record_table.h"

#include <array>

namespace tallimor {

namespace {

using P = BusinessProfile;
constexpr std::array kFields{
    column<&P::id>("id", Key).checks("id = 1"),
    column<&P::businessName>("business_name"),
    column<&P::ownerName>("owner_name"),
    column<&P::email>("email"),
    column<&P::phone>("phone"),
    column<&P::address>("address"),
    column<&P::taxRateBps>("tax_rate_bps"),
    column<&P::invoicePrefix>("invoice_prefix"),
    column<&P::nextInvoiceNumber>("next_invoice_number"),
    // A stored row's terms are its own: empty until the owner writes some.
    column<&P::invoiceTerms>("invoice_terms").storedDefaults(""),
    column<&P::onboardingComplete>("onboarding_complete"),
};

} // namespace

TALLIMOR_STORED_RECORD(BusinessProfile, "business_profile", kFields)

BusinessProfile BusinessProfile::copyWith(const Changes& c) const
{
    // Starting from a full copy is what carries over id and nextInvoiceNumber. An absent change
    // keeps the present value, while one that is set wins even when empty or zero: a taxRateBps of
    // 0 replaces 825. A member added to Changes needs its own line here, or its change is silently
    // dropped.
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
