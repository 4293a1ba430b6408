/*
 * Registers the "/settings" path, titled "Account", on the root navigator, with AccountScreen as
 * its screen.
 */
#include "features/account/account_routes.h"

#include "features/account/account_screen.h"
#include "features/kit/screen_of.h"

namespace tallimor {

AreaRoutes accountRoutes()
{
    return {
        {QStringLiteral("/settings"), QStringLiteral("Account"), kRootNavigator, &screenOf<AccountScreen>},
    };
}

} // namespace tallimor
