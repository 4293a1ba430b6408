/*
 * Produces the application's style sheet as text from a finished colour scheme. A fixed template
 * holds the rules with colour names in braces; buildStyleSheet derives the hover, pressed and
 * disabled colours, formats each one with css and puts it in place of its name. A rule can only
 * use names listed there. Sizes are written straight into the template and some depend on each
 * other: a focused line edit goes from a 1px to a 2px border while its padding drops from 8px 12px
 * to 7px 11px, so its text does not move. The destructive button has literal colours and looks the
 * same in both modes until it is disabled.
 */
#include "widgets/theme_style_sheet.h"

#include "widgets/theme.h"

#include <QList>
#include <QPair>

namespace tallimor {
namespace {

// Named colours are written {like_this} in the sheet and filled in per theme.
const char* const kSheet = R"QSS(
tallimor--Card {
    background: {card};
    border: 1px solid {outline_variant};
    border-radius: 14px;
}
tallimor--MetricCard[tappable="true"]:hover { background: {card_hover}; }
tallimor--MetricCard[keyboardFocus="true"] { border-color: {primary}; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit, QTimeEdit {
    background: {field};
    color: {on_surface};
    border: 1px solid {outline};
    border-radius: 4px;
    padding: 8px 12px;
    min-height: 22px;
    selection-background-color: {primary};
    selection-color: {on_primary};
}
QPlainTextEdit, QTextEdit { padding: 4px 8px; }
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,
QComboBox:hover, QDateEdit:hover, QTimeEdit:hover {
    border-color: {on_surface};
}
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus, QDateEdit:focus, QTimeEdit:focus {
    border: 2px solid {primary};
    padding: 7px 11px;
}
QPlainTextEdit:focus, QTextEdit:focus {
    border: 2px solid {primary};
    padding: 3px 7px;
}
QLineEdit[error="true"], QPlainTextEdit[error="true"], QSpinBox[error="true"], QComboBox[error="true"] {
    border: 2px solid {error};
    padding: 7px 11px;
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,
QDoubleSpinBox:disabled, QComboBox:disabled, QDateEdit:disabled, QTimeEdit:disabled {
    color: {disabled_content};
    border-color: {disabled_container};
}
QComboBox QAbstractItemView {
    background: {surface_container};
    color: {on_surface};
    border: none;
    selection-background-color: {secondary_container};
    selection-color: {on_secondary_container};
    outline: 0;
}
QComboBox QAbstractItemView::item { min-height: 32px; padding: 0px 12px; }
QComboBox { combobox-popup: 0; }

QPushButton {
    background: transparent;
    color: {primary};
    border: 1px solid {outline};
    border-radius: 10px;
    padding: 0px 24px;
    min-height: 46px;
    font-weight: 500;
}
QPushButton:hover { background: {primary_hover}; }
QPushButton:pressed { background: {primary_pressed}; }
QPushButton:focus { border-color: {primary}; outline: none; }
QPushButton:disabled { color: {disabled_content}; border-color: {disabled_container}; }

QPushButton[variant="filled"], QPushButton[variant="tonal"], QPushButton[variant="destructive"] {
    border: none;
    border-radius: 10px;
    min-height: 48px;
    padding: 0px 24px;
}
QPushButton[variant="filled"] { background: {primary}; color: {on_primary}; }
QPushButton[variant="filled"]:hover { background: {primary_on_hover}; }
QPushButton[variant="filled"]:pressed { background: {primary_on_pressed}; }
QPushButton[variant="tonal"] { background: {secondary_container}; color: {on_secondary_container}; }
QPushButton[variant="tonal"]:hover { background: {secondary_container_hover}; }
QPushButton[variant="tonal"]:pressed { background: {secondary_container_pressed}; }
QPushButton[variant="destructive"] { background: #D32F2F; color: #FFFFFF; }
QPushButton[variant="destructive"]:hover { background: #C62828; }
QPushButton[variant="destructive"]:pressed { background: #B71C1C; }
QPushButton[variant="filled"]:disabled, QPushButton[variant="tonal"]:disabled,
QPushButton[variant="destructive"]:disabled {
    background: {disabled_container};
    color: {disabled_content};
}
QPushButton[variant="text"] {
    border: none;
    padding: 0px 12px;
    min-height: 40px;
}
QPushButton[variant="text"]:focus { background: {primary_hover}; }

QToolButton[variant="icon"] {
    background: transparent;
    border: none;
    border-radius: 20px;
    min-width: 40px;
    min-height: 40px;
    max-width: 40px;
    max-height: 40px;
}
QToolButton[variant="icon"]:hover { background: {on_surface_variant_hover}; }
QToolButton[variant="icon"]:pressed { background: {on_surface_variant_pressed}; }

QLabel[role="appBarTitle"] { font-size: 22px; }

QFrame[role="divider"] { background: {outline_variant}; border: none; }

QTabWidget::pane { border: none; }
QTabBar::tab {
    background: transparent;
    color: {on_surface_variant};
    border: none;
    border-bottom: 3px solid transparent;
    padding: 10px 16px;
    font-weight: 500;
}
QTabBar::tab:hover { background: {on_surface_hover}; }
QTabBar::tab:selected { color: {primary}; border-bottom: 3px solid {primary}; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QAbstractItemView {
    border: none;
    selection-background-color: {secondary_container};
    selection-color: {on_secondary_container};
}
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle { background: {outline_variant}; border-radius: 3px; }
QScrollBar::handle:hover { background: {outline}; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

tallimor--SnackBarHost { background: {inverse_surface}; border-radius: 4px; }

tallimor--OverlayPanel { background: {surface_container_high}; border-radius: 28px; }
tallimor--OverlayPanel[shape="sheet"] { border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }

QToolTip {
    background: {inverse_surface};
    color: {on_inverse_surface};
    border: none;
    border-radius: 4px;
    padding: 4px 8px;
}

QMenu {
    background: {surface_container};
    color: {on_surface};
    border: none;
    border-radius: 4px;
    padding: 8px 0px;
}
QMenu::item { padding: 8px 16px; }
QMenu::item:selected { background: {on_surface_hover}; }
QMenu::separator { height: 1px; background: {outline_variant}; margin: 8px 0px; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: transparent; }
QCalendarWidget QToolButton {
    background: transparent;
    color: {on_surface_variant};
    border: none;
    border-radius: 16px;
    padding: 6px 10px;
    font-weight: 500;
}
QCalendarWidget QToolButton:hover { background: {on_surface_variant_hover}; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }
QCalendarWidget QAbstractItemView {
    background: {surface_container_high};
    selection-background-color: {primary};
    selection-color: {on_primary};
    outline: 0;
}
QCalendarWidget QAbstractItemView:disabled { color: {disabled_content}; }
)QSS";

// Writes a colour in a form the style sheet parser reads: #rrggbb when it is opaque, rgba(...)
// otherwise. The scheme's solid roles take the first form, and the colours made by withOpacity
// take the second.
QString css(const QColor& color)
{
    // The HexRgb form has no room for alpha, so a translucent colour sent this way would turn
    // solid; a hover tint of 8 % would cover its control in full colour.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    // Alpha is written as an integer from 0 to 255, on the same scale as the channels, and not as
    // a fraction: disabled content at 0.38 comes out as 97. Each arg call fills the lowest marker
    // still left, so the calls must stay in the order red, green, blue, alpha.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// A state layer: the content colour laid over the container at the given opacity, as one
// opaque colour (style sheets do not stack backgrounds).
QColor overlay(const QColor& container, const QColor& content, qreal opacity)
{
    // Moves each channel from container towards content by the given share: a container channel of
    // 1.0 and a content channel of 0.1 at opacity 0.05 give 1.0 - 0.9 * 0.05 = 0.955. Opacity 0
    // returns the container colour and 1 the content colour. The alpha of both inputs is ignored
    // and the result is opaque, so the container passed in should be the solid fill the control
    // really has.
    return QColor::fromRgbF(container.redF() + (content.redF() - container.redF()) * opacity,
                            container.greenF() + (content.greenF() - container.greenF()) * opacity,
                            container.blueF() + (content.blueF() - container.blueF()) * opacity);
}

} // namespace

// Needs the scheme and cardBackground to be set already; it does not read the page background or
// the palette. It only returns the text, and applying it is left to the caller.
QString buildStyleSheet(const TallimorTheme& theme)
{
    const ColorScheme& s = theme.scheme;
    // The names must match those in the template exactly. State colours come in two kinds.
    // Controls with a transparent background, such as text buttons, icon buttons and tabs, use
    // withOpacity, so whatever lies behind them shows through the tint. Controls with a fill of
    // their own use overlay: a hover rule replaces the background instead of adding to it, so a
    // translucent colour on a filled button would lose the primary fill underneath. Hover uses 8 %
    // and pressed 12 %, except for the card, which uses 5 % on hover.
    const QList<QPair<const char*, QColor>> colours{
        {"card", theme.cardBackground},
        {"card_hover", overlay(theme.cardBackground, s.onSurface, 0.05)},
        {"field", theme.cardBackground},
        {"primary", s.primary},
        {"on_primary", s.onPrimary},
        {"primary_hover", withOpacity(s.primary, 0.08)},
        {"primary_pressed", withOpacity(s.primary, 0.12)},
        {"primary_on_hover", overlay(s.primary, s.onPrimary, 0.08)},
        {"primary_on_pressed", overlay(s.primary, s.onPrimary, 0.12)},
        {"secondary_container", s.secondaryContainer},
        {"on_secondary_container", s.onSecondaryContainer},
        {"secondary_container_hover", overlay(s.secondaryContainer, s.onSecondaryContainer, 0.08)},
        {"secondary_container_pressed", overlay(s.secondaryContainer, s.onSecondaryContainer, 0.12)},
        {"surface_container", s.surfaceContainer},
        {"surface_container_high", s.surfaceContainerHigh},
        {"on_surface", s.onSurface},
        {"on_surface_hover", withOpacity(s.onSurface, 0.08)},
        {"on_surface_variant", s.onSurfaceVariant},
        {"on_surface_variant_hover", withOpacity(s.onSurfaceVariant, 0.08)},
        {"on_surface_variant_pressed", withOpacity(s.onSurfaceVariant, 0.12)},
        {"outline", s.outline},
        {"outline_variant", s.outlineVariant},
        {"error", s.error},
        {"inverse_surface", s.inverseSurface},
        {"on_inverse_surface", s.onInverseSurface},
        {"disabled_content", withOpacity(s.onSurface, 0.38)},
        {"disabled_container", withOpacity(s.onSurface, 0.12)},
    };
    // A new string on each call, so the template keeps its placeholders and can be filled again
    // for the other brightness.
    QString sheet = QString::fromUtf8(kSheet);
    // Replaces all occurrences of a name. The braces are part of the search text, so {primary}
    // does not match inside {primary_hover}, and since the inserted values contain no braces the
    // order of the list does not matter. The braces of ordinary rules are left alone because they
    // do not enclose just a name. A name in the template without an entry in the list would stay
    // in the sheet as written, while an entry the template does not use changes nothing.
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), css(colour));
    return sheet;
}

} // namespace tallimor
