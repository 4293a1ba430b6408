/*
 * Turns two brand colours and a brightness into one finished theme. The colours become six tonal
 * palettes, and a table then picks a tone from one of them for each scheme role. The scheme feeds
 * the page and card backgrounds, and those together feed the QPalette and the style sheet, so the
 * steps in buildTallimorTheme have to run in that order. brightnessOfPalette gives a light or dark
 * answer that can be passed in as the brightness, and withOpacity is shared with the style sheet
 * code.
 */
#include "widgets/theme.h"

#include "widgets/theme_hct.h"
#include "widgets/theme_style_sheet.h"

#include <algorithm>
#include <array>

namespace tallimor {
namespace {

// Only the hue of this colour is used: brandPalettes sets its own chroma and the table sets the
// tones, so the primary role is generally not this exact value.
constexpr QRgb kSeed = 0xFF1E5FBF;
// Used in two ways: its hue and limited chroma make the secondary palette, and the unaltered value
// becomes the secondary role itself.
constexpr QRgb kBrandSecondary = 0xFF17A2A2;
constexpr QRgb kLightPageBackground = 0xFFF6F7F9;

enum class Source { Primary, Secondary, Tertiary, Error, Neutral, NeutralVariant };

// brandPalettes fills this by position, so the order of the members must match the order of its
// initialisers. All six have the same type, and a swap would still compile.
struct Palettes {
    hct::TonalPalette primary, secondary, tertiary, error, neutral, neutralVariant;

    const hct::TonalPalette& of(Source source) const
    {
        switch (source) {
        case Source::Primary: return primary;
        case Source::Secondary: return secondary;
        case Source::Tertiary: return tertiary;
        case Source::Error: return error;
        case Source::Neutral: return neutral;
        case Source::NeutralVariant: return neutralVariant;
        }
        // Reached only by a value outside the enumerators; it gives the function a result on that
        // path too.
        return neutral;
    }
};

// Tonal spot: a calm primary from the seed's hue, tertiary a sixth of the wheel away.
// The secondary roles take the brand teal's hue; at its full colourfulness the light
// containers (tone 90) turn a glaring cyan, so the palette keeps a tempered chroma.
Palettes brandPalettes()
{
    const hct::Hct seed = hct::fromArgb(kSeed);
    const hct::Hct teal = hct::fromArgb(kBrandSecondary);
    // The tertiary hue may pass 360 here because toArgb wraps it: a seed hue of 330 would give
    // 390, which is drawn as 30.
    return {hct::TonalPalette(seed.hue, 36.0),
            hct::TonalPalette(teal.hue, std::min(teal.chroma, 24.0)),
            hct::TonalPalette(seed.hue + 60.0, 24.0),
            hct::TonalPalette(25.0, 84.0),
            hct::TonalPalette(seed.hue, 6.0),
            hct::TonalPalette(seed.hue, 8.0)};
}

// Ties a scheme member, through a pointer to member, to the palette it comes from and its tone in
// each brightness. A new role needs a row in the table below, otherwise buildScheme leaves its
// QColor invalid.
struct RoleTone {
    QColor ColorScheme::*role;
    Source source;
    double light;
    double dark;
};

// The standard Material 3 tone of every role.
constexpr std::array kRoleTones{
    RoleTone{&ColorScheme::primary, Source::Primary, 40, 80},
    RoleTone{&ColorScheme::onPrimary, Source::Primary, 100, 20},
    RoleTone{&ColorScheme::primaryContainer, Source::Primary, 90, 30},
    RoleTone{&ColorScheme::onPrimaryContainer, Source::Primary, 10, 90},
    RoleTone{&ColorScheme::secondary, Source::Secondary, 40, 80},
    RoleTone{&ColorScheme::onSecondary, Source::Secondary, 100, 20},
    RoleTone{&ColorScheme::secondaryContainer, Source::Secondary, 90, 30},
    RoleTone{&ColorScheme::onSecondaryContainer, Source::Secondary, 10, 90},
    RoleTone{&ColorScheme::tertiary, Source::Tertiary, 40, 80},
    RoleTone{&ColorScheme::onTertiary, Source::Tertiary, 100, 20},
    RoleTone{&ColorScheme::tertiaryContainer, Source::Tertiary, 90, 30},
    RoleTone{&ColorScheme::onTertiaryContainer, Source::Tertiary, 10, 90},
    RoleTone{&ColorScheme::error, Source::Error, 40, 80},
    RoleTone{&ColorScheme::onError, Source::Error, 100, 20},
    RoleTone{&ColorScheme::errorContainer, Source::Error, 90, 30},
    RoleTone{&ColorScheme::onErrorContainer, Source::Error, 10, 90},
    RoleTone{&ColorScheme::surface, Source::Neutral, 98, 6},
    RoleTone{&ColorScheme::onSurface, Source::Neutral, 10, 90},
    RoleTone{&ColorScheme::surfaceVariant, Source::NeutralVariant, 90, 30},
    RoleTone{&ColorScheme::onSurfaceVariant, Source::NeutralVariant, 30, 80},
    RoleTone{&ColorScheme::surfaceDim, Source::Neutral, 87, 6},
    RoleTone{&ColorScheme::surfaceBright, Source::Neutral, 98, 24},
    RoleTone{&ColorScheme::surfaceContainerLowest, Source::Neutral, 100, 4},
    RoleTone{&ColorScheme::surfaceContainerLow, Source::Neutral, 96, 10},
    RoleTone{&ColorScheme::surfaceContainer, Source::Neutral, 94, 12},
    RoleTone{&ColorScheme::surfaceContainerHigh, Source::Neutral, 92, 17},
    RoleTone{&ColorScheme::surfaceContainerHighest, Source::Neutral, 90, 22},
    RoleTone{&ColorScheme::background, Source::Neutral, 98, 6},
    RoleTone{&ColorScheme::onBackground, Source::Neutral, 10, 90},
    RoleTone{&ColorScheme::outline, Source::NeutralVariant, 50, 60},
    RoleTone{&ColorScheme::outlineVariant, Source::NeutralVariant, 80, 30},
    RoleTone{&ColorScheme::inverseSurface, Source::Neutral, 20, 90},
    RoleTone{&ColorScheme::onInverseSurface, Source::Neutral, 95, 20},
    RoleTone{&ColorScheme::inversePrimary, Source::Primary, 80, 40},
    RoleTone{&ColorScheme::shadow, Source::Neutral, 0, 0},
    RoleTone{&ColorScheme::scrim, Source::Neutral, 0, 0},
    RoleTone{&ColorScheme::surfaceTint, Source::Primary, 40, 80},
};

ColorScheme buildScheme(Brightness brightness)
{
    // The palettes do not depend on the brightness, so they are built on the first call and reused
    // for both schemes.
    static const Palettes palettes = brandPalettes();
    ColorScheme scheme;
    for (const RoleTone& entry : kRoleTones) {
        // For primaryContainer, light picks tone 90 and dark picks tone 30 of the same primary
        // palette.
        const double tone = brightness == Brightness::Light ? entry.light : entry.dark;
        scheme.*entry.role = QColor::fromRgb(palettes.of(entry.source).tone(tone));
    }
    // The brand teal itself is the secondary colour in both modes. White on it reads at
    // only about 3:1, so its text colour is the teal palette's darkest tone instead.
    scheme.secondary = QColor::fromRgba(kBrandSecondary);
    scheme.onSecondary = QColor::fromRgb(palettes.secondary.tone(10));
    return scheme;
}

// Reads the scheme and both backgrounds from the theme, so they must be set before the call.
QPalette buildPalette(const TallimorTheme& theme)
{
    const ColorScheme& s = theme.scheme;
    QPalette palette;
    // Without a colour group, setColor writes the active, inactive and disabled groups alike. The
    // disabled overrides therefore have to come last.
    palette.setColor(QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::WindowText, s.onSurface);
    palette.setColor(QPalette::Base, theme.cardBackground);
    palette.setColor(QPalette::AlternateBase, s.surfaceContainer);
    palette.setColor(QPalette::Text, s.onSurface);
    palette.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    palette.setColor(QPalette::Button, s.surfaceContainerHigh);
    palette.setColor(QPalette::ButtonText, s.onSurface);
    palette.setColor(QPalette::BrightText, s.error);
    palette.setColor(QPalette::Highlight, s.primary);
    palette.setColor(QPalette::HighlightedText, s.onPrimary);
    palette.setColor(QPalette::Link, s.primary);
    palette.setColor(QPalette::LinkVisited, s.tertiary);
    palette.setColor(QPalette::ToolTipBase, s.inverseSurface);
    palette.setColor(QPalette::ToolTipText, s.onInverseSurface);
    palette.setColor(QPalette::Light, s.surfaceContainerLowest);
    palette.setColor(QPalette::Midlight, s.surfaceContainerHighest);
    palette.setColor(QPalette::Mid, s.outlineVariant);
    palette.setColor(QPalette::Dark, s.outline);
    palette.setColor(QPalette::Shadow, s.shadow);
    // Material's disabled content: on-surface at 38 %.
    const QColor disabledText = withOpacity(s.onSurface, 0.38);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, withOpacity(s.onSurface, 0.12));
    palette.setColor(QPalette::Disabled, QPalette::Button, withOpacity(s.onSurface, 0.12));
    return palette;
}

} // namespace

// The scheme comes first because the backgrounds are taken from it, and the palette and style
// sheet read both.
TallimorTheme buildTallimorTheme(Brightness brightness)
{
    TallimorTheme theme;
    theme.brightness = brightness;
    theme.scheme = buildScheme(brightness);
    const bool light = brightness == Brightness::Light;
    // In dark mode the page is neutral tone 6 and the card tone 10, so cards are slightly lighter
    // than the page. In light mode the page is a fixed grey and the card is tone 100, pure white.
    theme.pageBackground = light ? QColor::fromRgb(kLightPageBackground) : theme.scheme.surface;
    theme.cardBackground = light ? theme.scheme.surfaceContainerLowest : theme.scheme.surfaceContainerLow;
    theme.palette = buildPalette(theme);
    theme.styleSheet = buildStyleSheet(theme);
    return theme;
}

Brightness brightnessOfPalette(const QPalette& platformPalette)
{
    // Both colours come from the active group, so they are compared in the same state. Equal
    // lightness counts as light.
    const QColor window = platformPalette.color(QPalette::Active, QPalette::Window);
    const QColor text = platformPalette.color(QPalette::Active, QPalette::WindowText);
    // A dark theme draws light text on a dark window; comparing the two avoids guessing a
    // threshold for mid-grey windows.
    return window.lightnessF() < text.lightnessF() ? Brightness::Dark : Brightness::Light;
}

QColor withOpacity(const QColor& color, qreal opacity)
{
    QColor result = color;
    // Scales the alpha the colour already has instead of replacing it: 0.38 on an opaque colour
    // gives 0.38, but on one at half opacity it gives 0.19.
    result.setAlphaF(color.alphaF() * opacity);
    return result;
}

} // namespace tallimor
