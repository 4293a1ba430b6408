#pragma once
// A signed-in program around a real database file: the provider container, the router over
// every screen, and a themed window holding it (header-only: the folder builds *_test.cpp
// files only). Screens are driven through the router as a user reaches them. The session is
// an account service that answers at once with one owner; the account screen's own tests
// run against the real local account service instead.
#include "../widgets/widget_test_support.h"
#include "app/app_screens.h"
#include "auth/auth_service.h"
#include "navigation/build_router.h"
#include "navigation/redirect.h"
#include "navigation/router.h"
#include "data/app_database.h"
#include "providers/change_counter.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "support/future_wait.h"
#include "widgets/app_bar.h"
#include "widgets/snack_bar.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tallimor::test {

// Signed in as one owner, at once and for good.
class SignedInAuthService : public AuthService {
public:
    static AuthUser owner()
    {
        return AuthUser::fromAccount(QStringLiteral("owner-1"), QStringLiteral("sam@shop.test"), std::nullopt);
    }
    QFuture<AuthUser> signIn(const QString&, const QString&) override { return QtFuture::makeReadyFuture(owner()); }
    QFuture<std::optional<AuthUser>> restore() override { return QtFuture::makeReadyFuture(std::optional(owner())); }
    QFuture<std::optional<AuthUser>> refresh() override { return QtFuture::makeReadyFuture(std::optional(owner())); }
    QFuture<void> signOut() override { return QtFuture::makeReadyFuture(); }
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        container = std::make_unique<ProviderContainer>(
            std::shared_ptr<AppDatabase>(AppDatabase::openAt(folder.filePath(QStringLiteral("tallimor.db")))));
        container->providers().authServiceProvider.overrideWith(std::make_shared<SignedInAuthService>());
        window = themedWindow(1280, 800);
        router.reset(buildRouter([] { return SessionStatus::signedIn; }, &session, appScreens(*container)));
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(router->view());
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void TearDown() override
    {
        // Pages go before the providers they watch, then the database with its thread.
        router.reset();
        window.reset();
        settle();
        container.reset();
    }

    AppDatabase& database() { return container->appDatabase(); }
    Providers& providers() { return container->providers(); }

    // Runs `call` on the database thread and waits for its answer.
    template <typename F>
    auto onDatabase(F call)
    {
        return answerFromDatabase(database(), std::move(call));
    }

    template <typename Screen>
    Screen* shownScreen() const
    {
        return qobject_cast<Screen*>(router->currentPage());
    }

    // Goes to `location` and waits until its page is the given screen.
    template <typename Screen>
    Screen* open(const QString& location)
    {
        EXPECT_TRUE(router->go(location)) << location.toStdString();
        settle();
        Screen* screen = shownScreen<Screen>();
        EXPECT_NE(screen, nullptr) << location.toStdString();
        return screen;
    }

    QString snackText() const { return SnackBarHost::of(window.get())->currentText(); }

    // Waits until the database thread, the pool threads and the UI thread have nothing left
    // to do with what was asked before: an action that shows nothing has then ended.
    void drain()
    {
        for (int round = 0; round < 3; ++round) {
            onDatabase([](AppDatabase&) {});
            ASSERT_TRUE(runQueuedEvents());
            QThreadPool::globalInstance()->waitForDone();
            ASSERT_TRUE(runQueuedEvents());
        }
    }

    QTemporaryDir folder;
    std::unique_ptr<ProviderContainer> container;
    ChangeCounter session;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Router> router;
};

} // namespace tallimor::test
