/*
 * Makes and styles push and tool buttons. A kind becomes the variant property that style sheet
 * rules select on, while icons are drawn here, because a style sheet's text colour does not
 * recolour a pixmap. Colours are looked up inside theme bindings, so icons and danger colours can
 * be rebuilt when the theme changes.
 */
#include "widgets/button.h"

#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"

#include <QPushButton>
#include <QToolButton>

namespace tallimor {
namespace {

// The style sheet's selectors have to use these same strings, so change both together. The return
// after the switch only serves values outside the enum.
const char* variantName(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Filled: return "filled";
    case ButtonKind::Tonal: return "tonal";
    case ButtonKind::Outlined: return "outlined";
    case ButtonKind::Text: return "text";
    case ButtonKind::Destructive: return "destructive";
    }
    return "outlined";
}

QColor contentColor(ButtonKind kind)
{
    const ColorScheme& s = scheme();
    switch (kind) {
    case ButtonKind::Filled: return s.onPrimary;
    case ButtonKind::Tonal: return s.onSecondaryContainer;
    case ButtonKind::Destructive: return Qt::white;
    case ButtonKind::Outlined:
    case ButtonKind::Text: return s.primary;
    }
    return s.primary;
}

// The disabled pixmap is drawn in advance, so Qt can pick it by the button's state without a call
// from here.
QIcon stateIcon(const QString& name, const QColor& normal, int size)
{
    QIcon icon;
    icon.addPixmap(icons::pixmap(name, size, normal), QIcon::Normal);
    icon.addPixmap(icons::pixmap(name, size, withOpacity(scheme().onSurface, 0.38)), QIcon::Disabled);
    return icon;
}

} // namespace

void styleButton(QPushButton* button, ButtonKind kind, const QString& iconName)
{
    // Qt evaluates property selectors when it polishes a widget, so set the kind before the button
    // is first shown.
    button->setProperty("variant", QString::fromLatin1(variantName(kind)));
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty()) {
        button->setIconSize(QSize(18, 18));
        // Captured by value, since the binding outlives this call. With no icon name, an icon
        // already on the button stays as it is.
        bindToTheme(button, [button, kind, iconName] { button->setIcon(stateIcon(iconName, contentColor(kind), 18)); });
    }
}

QPushButton* makeButton(ButtonKind kind, const QString& text, QWidget* parent, const QString& iconName)
{
    auto* button = new QPushButton(text, parent);
    styleButton(button, kind, iconName);
    return button;
}

void showAsDanger(QPushButton* button, const QString& iconName)
{
    if (!iconName.isEmpty())
        button->setIconSize(QSize(18, 18));
    bindToTheme(button, [button, iconName] {
        const QColor red = roleColor(ColorRole::of(ColorRole::Kind::Danger));
        if (!iconName.isEmpty())
            button->setIcon(stateIcon(iconName, red, 18));
        // Read each time the binding runs, so the variant in force then decides whether the border
        // turns red as well. One arg call fills both places marked %1.
        const bool outlined = button->property("variant").toString() == QLatin1String("outlined");
        button->setStyleSheet(outlined ? QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(red.name())
                                       : QStringLiteral("QPushButton { color: %1; }").arg(red.name()));
    });
}

QToolButton* makeIconButton(const QString& iconName, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(24, 24));
    bindToTheme(button, [button, iconName] { button->setIcon(stateIcon(iconName, scheme().onSurfaceVariant, 24)); });
    return button;
}

} // namespace tallimor
