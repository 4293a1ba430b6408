#pragma once
#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace tallimor {

// Material button kinds; the style sheet gives each its shape and colours.
enum class ButtonKind { Filled, Tonal, Outlined, Text, Destructive };

// A push button of the given kind, with an optional Material icon in the kind's content colour.
QPushButton* makeButton(ButtonKind kind, const QString& text, QWidget* parent = nullptr,
                        const QString& iconName = {});
// Gives an existing push button a kind (and its icon colour).
void styleButton(QPushButton* button, ButtonKind kind, const QString& iconName = {});
// An outlined or text button of a destructive action ("Delete item", "Cancel rental"): its
// text, border and icon in the danger red, at the tone dark mode reads. Set on the button
// itself, since the application's style sheet would otherwise give it the primary colour.
void showAsDanger(QPushButton* button, const QString& iconName = {});
// A round 40-pixel icon button with a tooltip.
QToolButton* makeIconButton(const QString& iconName, const QString& toolTip, QWidget* parent = nullptr);

} // namespace tallimor
