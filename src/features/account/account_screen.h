#pragma once
#include "features/kit/detail_screen.h"

#include <optional>

namespace tallimor {

class AuthController;
class PullToRefresh;

// Who is signed in, with the business and invoicing details the account supplies (edited
// on the vendor's site, so read-only here), the way to the agreement templates, and
// sign-out. Opening it, and pulling it down, reads the account again. The first one of a run
// after a run that closed unexpectedly says so.
class AccountScreen : public DetailScreen {
    Q_OBJECT
public:
    explicit AccountScreen(ProviderContainer& container, QWidget* parent = nullptr);

    PullToRefresh* pullToRefresh() const { return m_pull; }

private:
    void render();
    void _refresh();
    void _signOut();

    AuthController& m_controller;
    PullToRefresh* m_pull;
    std::optional<QString> m_lastRunNote;
};

} // namespace tallimor
