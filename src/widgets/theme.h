#pragma once
#include <QColor>
#include <QPalette>
#include <QString>

namespace tallimor {

enum class Brightness { Light, Dark };

// The Material 3 colour roles of one brightness.
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor background, onBackground;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary;
    QColor shadow, scrim, surfaceTint;
};

struct TallimorTheme {
    Brightness brightness = Brightness::Light;
    ColorScheme scheme;
    QColor pageBackground; // what screens are drawn on
    QColor cardBackground; // cards stand out from the page by their border and this
    QPalette palette;      // for the Fusion style
    QString styleSheet;    // the application-wide style sheet
};

// The tonal-spot scheme of the brand seed: primary, tertiary and neutrals from the seed's
// hue, secondary roles from the brand's teal, standard Material tones for each role.
TallimorTheme buildTallimorTheme(Brightness brightness);

// Qt 6.4 has no colour-scheme hint: a platform palette with a dark window means dark mode.
Brightness brightnessOfPalette(const QPalette& platformPalette);

// A colour at the given opacity (0..1), for state layers and tinted chips.
QColor withOpacity(const QColor& color, qreal opacity);

} // namespace tallimor
