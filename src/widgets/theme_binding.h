#pragma once
#include <functional>

class QColor;
class QObject;
class QWidget;

namespace tallimor {

// Runs `restyle` now and again whenever the application theme changes, for as long as
// `owner` lives. Widgets keep their scheme colours current this way.
void bindToTheme(QObject* owner, std::function<void()> restyle);

// Text colour of a label-like widget, through its palette (the style sheet leaves labels
// alone). The colour stays when the widget is polished again (see theme_binding.cpp).
void setForeground(QWidget* widget, const QColor& color);

} // namespace tallimor
