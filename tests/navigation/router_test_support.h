#pragma once
// A router over the program's route table with placeholder screens, a session whose state the
// test sets, and a themed window holding the router's view (header-only: the folder builds
// *_test.cpp files only).
#include "app/app_routes.h"
#include "navigation/router.h"
#include "navigation/home_shell.h"
#include "navigation/placeholder_page.h"
#include "navigation/splash.h"
#include "providers/change_counter.h"
#include "widgets/app_bar.h"
#include "widgets/widget_test_support.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tallimor::test {

// The program's routes over placeholder pages, but for the splash screen, which needs nothing.
inline std::vector<Route> placeholderRoutes()
{
    std::vector<Route> routes = placeholderTableOf(appRoutes()).routes();
    for (Route& route : routes) {
        if (route.pattern == QStringLiteral("/splash"))
            route.build = [](const RouteMatch&) -> QWidget* { return new Splash; };
    }
    return routes;
}

class RouterTest : public ::testing::Test {
protected:
    void start(SessionStatus initial, int width = 1280, int height = 800)
    {
        status = initial;
        window = themedWindow(width, height);
        // Filled before it is shown again, so the first layout pass already holds the pages.
        window->hide();
        router.reset(new Router(RouteTable(placeholderRoutes()), [this] { return status; }, &sessionChanged));
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(router->view());
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }

    // The session moves on and tells the router, as the session controller does.
    void setSession(SessionStatus next)
    {
        status = next;
        sessionChanged.bump();
        settle();
    }

    // The title of the page on show, or its object name when it has no app bar.
    QString shownTitle() const
    {
        QWidget* page = router->currentPage();
        if (!page)
            return QStringLiteral("<none>");
        if (auto* bar = page->findChild<AppBar*>())
            return bar->title();
        return page->objectName();
    }

    bool shellShown() const
    {
        HomeShell* shell = router->shell();
        return shell && shell->isVisible();
    }

    QToolButton* backButtonOf(QWidget* page) const
    {
        auto* bar = page ? page->findChild<AppBar*>() : nullptr;
        return bar ? bar->backButton() : nullptr;
    }

    SessionStatus status = SessionStatus::loading;
    ChangeCounter sessionChanged;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Router> router;
};

} // namespace tallimor::test
