#pragma once
#include "auth/auth_service.h"

namespace tallimor {
struct BusinessProfile;
}

namespace tallimor::screens {

// The account of the demo shop, signed in from the start without any service: the pictures
// show the account screen as its owner sees it, and nothing reaches the network.
class DemoAuthService : public AuthService {
public:
    explicit DemoAuthService(const BusinessProfile& shop);

    QFuture<AuthUser> signIn(const QString& email, const QString& password) override;
    QFuture<std::optional<AuthUser>> restore() override;
    QFuture<std::optional<AuthUser>> refresh() override;
    QFuture<void> signOut() override;

private:
    AuthUser m_owner;
};

} // namespace tallimor::screens
