#pragma once
#include <QFuture>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

namespace tallimor {

class AppDatabase;
class ProviderContainer;
class Router;
struct AppUpdate;

// The root of the running program: the provider container around every screen, the
// router with its page stacks, the theme that follows the system, the refresh of the
// account when the window comes back to the foreground, one update check per run, and the
// daily backup at start and on coming back to the foreground, signed in or not.
class TallimorApp : public QMainWindow {
    Q_OBJECT
public:
    // How the update check is made; tests replace it. It must never fail.
    using UpdateCheck = std::function<QFuture<std::optional<AppUpdate>>()>;

    explicit TallimorApp(std::shared_ptr<AppDatabase> database, UpdateCheck updateCheck = {}, QWidget* parent = nullptr);
    ~TallimorApp() override;

    ProviderContainer& container() { return *m_container; }
    Router& router() { return *m_router; }

    // Connected to the application's state: coming back to the foreground refreshes the
    // signed-in account (nothing at all when signed out) and makes the day's backup if it
    // has not been made yet.
    void handleApplicationStateChanged(Qt::ApplicationState state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void promptIfUpdateAvailable();
    void backUpIfDue();

    std::unique_ptr<ProviderContainer> m_container;
    Router* m_router = nullptr;
    UpdateCheck m_updateCheck;
    bool m_updateCheckScheduled = false;
    bool m_wasInBackground = false;
};

} // namespace tallimor
