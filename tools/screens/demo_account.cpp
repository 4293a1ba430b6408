/*
 * Answers every account call with a future that is already finished, so callers never wait. The
 * answers come from one user, filled in the constructor out of the shop's profile and not changed
 * afterwards, so restore() and refresh() give the same owner even after signOut().
 */
#include "demo_account.h"

#include "data/models/business_profile.h"

namespace tallimor::screens {

DemoAuthService::DemoAuthService(const BusinessProfile& shop)
{
    // What signing in would have copied into the shop's profile, read back from it.
    m_owner.id = QStringLiteral("demo-owner");
    m_owner.email = QStringLiteral("demo@tallimor.test");
    m_owner.displayName = shop.ownerName;
    m_owner.businessName = shop.businessName;
    m_owner.businessAddress = shop.address;
    m_owner.businessPhone = shop.phone;
    m_owner.businessEmail = shop.email;
    m_owner.taxRateBps = shop.taxRateBps;
    m_owner.invoicePrefix = shop.invoicePrefix;
    m_owner.invoiceTerms = shop.invoiceTerms;
}

QFuture<AuthUser> DemoAuthService::signIn(const QString&, const QString&)
{
    // Both arguments are ignored: any e-mail and password give the owner.
    return QtFuture::makeReadyFuture(m_owner);
}

QFuture<std::optional<AuthUser>> DemoAuthService::restore()
{
    return QtFuture::makeReadyFuture(std::optional<AuthUser>(m_owner));
}

QFuture<std::optional<AuthUser>> DemoAuthService::refresh()
{
    return QtFuture::makeReadyFuture(std::optional<AuthUser>(m_owner));
}

QFuture<void> DemoAuthService::signOut()
{
    return QtFuture::makeReadyFuture();
}

} // namespace tallimor::screens
