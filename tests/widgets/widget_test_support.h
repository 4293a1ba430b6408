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

// Whether `color` is drawn anywhere in what `widget` shows (solid glyph stems and border
// lines carry the exact colour; their anti-aliased edges only blends of it).
inline bool draws(QWidget* widget, const QColor& color)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
        }
    }
    return false;
}

// The colour of an input's top border, midway along it.
inline QColor topBorder(QWidget* input)
{
    return pixelAt(input, QPoint(input->width() / 2, 0));
}

// Lets deferred deletions and posted events run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tallimor::test
