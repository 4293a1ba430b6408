/*
 * Keeps a themed button in its parent's bottom-right corner by moving itself rather than through a
 * layout. It filters its parent's events and calls place() when the parent is resized or laid out
 * again, while the icon, shadow colour and style sheet are set in the theme callback. The parent
 * must exist on construction, since the filter is installed on it at once.
 */
#include "widgets/floating_action_button.h"

#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

namespace tallimor {

FloatingActionButton::FloatingActionButton(const QString& iconName, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFont(textFont(TextRole::LabelLarge));
    setIconSize(QSize(24, 24));
    setFixedHeight(kHeight);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);
    bindToTheme(this, [this, iconName, shadow] {
        const ColorScheme& colors = scheme();
        setIcon(icons::icon(iconName, colors.onPrimaryContainer, 24));
        shadow->setColor(withOpacity(colors.shadow, 0.30));
        // Its own height: the application's button rule would give it the buttons' height.
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px;"
                                     " padding: 0px 20px 0px 16px; min-height: %5px; max-height: %5px; }"
                                     "QPushButton:hover { background: %3; }"
                                     "QPushButton:focus { border: 2px solid %4; }")
                          .arg(colors.primaryContainer.name(), colors.onPrimaryContainer.name(),
                               colors.primaryContainer.darker(106).name(), colors.primary.name())
                          .arg(kHeight));
    });
    parent->installEventFilter(this);
    place();
    raise();
}

bool FloatingActionButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QPushButton::eventFilter(watched, event);
}

void FloatingActionButton::place()
{
    auto* host = parentWidget();
    if (!host)
        return;
    adjustSize();
    // In a 400 by 600 parent a button 150 wide and 56 high lands at x 234, y 528.
    move(host->width() - width() - kMargin, host->height() - height() - kMargin);
    // Siblings added later stack above the button, so placing it also brings it back to the top.
    raise();
}

} // namespace tallimor
