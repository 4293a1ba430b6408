/*
 * Checks the two functions that decide where a session may be. sessionStatusOf() reduces the
 * session's async state to one of four statuses, and redirect() turns a status and a wanted
 * location into the location to show. Both are called directly with tables of values, without a
 * router or a window.
 */
#include "navigation/redirect.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// Names the status in failure messages. The switch has no default, so a compiler that checks enum
// switches can point out a status added later.
const char* nameOf(SessionStatus status)
{
    switch (status) {
    case SessionStatus::loading: return "loading";
    case SessionStatus::error: return "error";
    case SessionStatus::signedIn: return "signedIn";
    case SessionStatus::signedOut: return "signedOut";
    }
    return "?";
}

} // namespace

TEST(Redirect, FollowsTheSessionState)
{
    using S = SessionStatus;
    struct Case {
        S status;
        const char* location;
        const char* expected;
    };
    const Case cases[] = {
        // Loading: only the splash screen.
        {S::loading, "/splash", "/splash"},
        {S::loading, "/dashboard", "/splash"},
        {S::loading, "/login", "/splash"},
        {S::loading, "/offline", "/splash"},
        // Error: only the offline screen.
        {S::error, "/offline", "/offline"},
        {S::error, "/splash", "/offline"},
        {S::error, "/customers/123", "/offline"},
        {S::error, "/login", "/offline"},
        // Splash and offline are left once the session is settled.
        {S::signedIn, "/splash", "/dashboard"},
        {S::signedIn, "/offline", "/dashboard"},
        {S::signedOut, "/splash", "/login"},
        {S::signedOut, "/offline", "/login"},
        // Signed in: everything but the login screen.
        {S::signedIn, "/login", "/dashboard"},
        {S::signedIn, "/dashboard", "/dashboard"},
        {S::signedIn, "/customers/123", "/customers/123"},
        {S::signedIn, "/settings/agreements", "/settings/agreements"},
        {S::signedIn, "/nowhere", "/nowhere"},
        // Signed out: only the login screen.
        {S::signedOut, "/login", "/login"},
        {S::signedOut, "/dashboard", "/login"},
        {S::signedOut, "/customers/123", "/login"},
        {S::signedOut, "/settings", "/login"},
        {S::signedOut, "/", "/login"},
    };
    // A signed-in session gets /nowhere back unchanged: redirect() does not judge whether a route
    // exists, which is what RouteTable::match() answers.
    for (const Case& c : cases) {
        EXPECT_EQ(redirect(c.status, QString::fromLatin1(c.location)), QString::fromLatin1(c.expected))
            << nameOf(c.status) << " " << c.location;
    }
}

// The result of redirect() has to be a resting place. Signed out, /rentals/r1/return gives /login,
// and /login gives /login again; if it gave something else, following redirects could go round in
// circles.
TEST(Redirect, ASecondRedirectStaysWhereTheFirstLanded)
{
    const QStringList locations{"/splash", "/offline", "/login", "/dashboard", "/rentals/r1/return", "/x"};
    for (SessionStatus status : {SessionStatus::loading, SessionStatus::error, SessionStatus::signedIn,
                                 SessionStatus::signedOut}) {
        for (const QString& location : locations) {
            const QString once = redirect(status, location);
            EXPECT_EQ(redirect(status, once), once) << nameOf(status) << " " << location.toStdString();
        }
    }
}

TEST(Redirect, SessionStatusOfTheSessionState)
{
    using State = AsyncValue<std::optional<QString>>;
    // Two layers: the AsyncValue tells loading, error and data apart, and the optional inside the
    // data tells whether somebody is signed in.
    const std::optional<QString> someone = QStringLiteral("owner@example.com");
    EXPECT_EQ(sessionStatusOf(State::loading()), SessionStatus::loading);
    // A retry keeps the earlier user while it loads; it still counts as loading.
    EXPECT_EQ(sessionStatusOf(State::loading(someone)), SessionStatus::loading);
    EXPECT_EQ(sessionStatusOf(State::withError(std::make_exception_ptr(std::runtime_error("offline")))),
              SessionStatus::error);
    EXPECT_EQ(sessionStatusOf(State::withData(someone)), SessionStatus::signedIn);
    // An empty optional is a settled answer, that nobody is signed in, and must not be taken for a
    // state still loading.
    EXPECT_EQ(sessionStatusOf(State::withData(std::nullopt)), SessionStatus::signedOut);
}
