/*
 * Decides by status first, by location second, and keeps no state. An answer fed back in with the
 * same status comes out unchanged, so asking twice is harmless.
 */
#include "navigation/redirect.h"

namespace tallimor {

QString redirect(SessionStatus status, const QString& location)
{
    const QString splash = QStringLiteral("/splash");
    const QString offline = QStringLiteral("/offline");
    const QString login = QStringLiteral("/login");
    const QString dashboard = QStringLiteral("/dashboard");

    if (status == SessionStatus::loading)
        return splash;
    if (status == SessionStatus::error)
        return offline;
    const bool signedIn = status == SessionStatus::signedIn;
    // Neither page outlives its status: "/offline" becomes "/dashboard" once signed in.
    if (location == splash || location == offline)
        return signedIn ? dashboard : login;
    if (signedIn && location == login)
        return dashboard;
    if (!signedIn && location != login)
        return login;
    return location;
}

} // namespace tallimor
