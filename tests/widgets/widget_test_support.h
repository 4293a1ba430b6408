#pragma once
// Helpers shared by the widget tests (header-only: the test folder builds *_test.cpp only).
#include "widgets/app_theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <memory>

namespace tallimor::test {

// A shown, active top-level window with the light theme applied, as screens have it.
inline std::unique_ptr<QWidget> themedWindow(int width = 800, int height = 600)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (AppTheme::instance().current().brightness != Brightness::Light || app->styleSheet().isEmpty())
        AppTheme::instance().apply(*app, Brightness::Light);
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    window->resize(width, height);
    window->show();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    return window;
}

// The colour of one pixel of what `widget` shows.
inline QColor pixelAt(QWidget* widget, const QPoint& point)
{
    return widget->grab().toImage().pixelColor(point);
}

// Lets deferred deletions and posted events run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tallimor::test
