/*
 * Checks the colour arithmetic and the themes built on it. The HCT tests come first: tonal
 * palettes against known tokens, conversion there and back, and chroma beyond what a screen can
 * show. The theme tests then pin the brand scheme's colours in both modes, measure the contrast of
 * text on its backgrounds, and check how palettes are read and filled. Expected colours are
 * compared without their alpha wherever they pass through hex().
 */
#include "widgets/theme.h"
#include "widgets/theme_hct.h"

#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// QColor::name() gives #rrggbb, so alpha is dropped and two colours that differ in nothing else
// compare equal. Comparing strings also makes a failure show readable colours.
std::string hex(QRgb rgb)
{
    return QColor::fromRgb(rgb).name().toStdString();
}

// Material's published colours come from the same algorithm with its own rounding; one
// step per channel is the honest tolerance.
void expectWithinOneStep(QRgb actual, QRgb expected)
{
    EXPECT_LE(std::abs(qRed(actual) - qRed(expected)), 1) << hex(actual) << " vs " << hex(expected);
    EXPECT_LE(std::abs(qGreen(actual) - qGreen(expected)), 1) << hex(actual) << " vs " << hex(expected);
    EXPECT_LE(std::abs(qBlue(actual) - qBlue(expected)), 1) << hex(actual) << " vs " << hex(expected);
}

} // namespace

// The Material 3 baseline tokens are generated from the purple seed #6750A4: primary
// palette (seed hue, chroma 48), secondary (hue, 16), tertiary (hue + 60, 24), neutral
// (hue, 4), neutral variant (hue, 8) and error (25, 84).
TEST(Hct, TonalPalettesReproduceMaterialsBaselineTokens)
{
    const hct::Hct seed = hct::fromArgb(0xFF6750A4);
    EXPECT_NEAR(seed.tone, 40.0, 0.2);
    struct Case {
        // Added to the seed's hue, so 0 keeps the seed's own and 60 gives the tertiary palette.
        double hueShift;
        double chroma;
        double tone;
        QRgb published;
    };
    const Case cases[] = {
        {0, 48, 40, 0xFF6750A4}, {0, 48, 90, 0xFFEADDFF}, {0, 48, 10, 0xFF21005D}, {0, 48, 80, 0xFFD0BCFF},
        {0, 48, 20, 0xFF381E72}, {0, 48, 30, 0xFF4F378B}, {0, 16, 40, 0xFF625B71}, {0, 16, 90, 0xFFE8DEF8},
        {0, 16, 10, 0xFF1D192B}, {60, 24, 40, 0xFF7D5260}, {60, 24, 90, 0xFFFFD8E4}, {0, 4, 10, 0xFF1C1B1F},
        {0, 8, 30, 0xFF49454F},  {0, 8, 50, 0xFF79747E},  {0, 8, 80, 0xFFCAC4D0},  {0, 8, 90, 0xFFE7E0EC},
        {0, 36, 40, 0xFF65558F}, // tonal-spot primary of the same seed
    };
    for (const Case& c : cases) {
        // Names the row in a failure, as the loop's check is a single line for all of them.
        SCOPED_TRACE(testing::Message() << "chroma " << c.chroma << " tone " << c.tone);
        expectWithinOneStep(hct::TonalPalette(seed.hue + c.hueShift, c.chroma).tone(c.tone), c.published);
    }
    // Built from a fixed hue instead of the seed's, so it stands apart from the table, whose rows
    // are shifts from the seed.
    const hct::TonalPalette error(25, 84);
    expectWithinOneStep(error.tone(40), 0xFFBA1A1A);
    expectWithinOneStep(error.tone(80), 0xFFFFB4AB);
    expectWithinOneStep(error.tone(90), 0xFFFFDAD6);
}

TEST(Hct, ColoursSurviveTheRoundTrip)
{
    for (const QRgb colour : {0xFF1E5FBFu, 0xFF17A2A2u, 0xFFD32F2Fu, 0xFF0000FFu, 0xFFFF0000u, 0xFF808080u}) {
        const hct::Hct h = hct::fromArgb(colour);
        // Exact equality, with no tolerance: going to hue, chroma and tone and back must return
        // the same 8-bit channels. Pure red and blue test the edge of the gamut, the grey a colour
        // with next to no chroma.
        EXPECT_EQ(hex(hct::toArgb(h.hue, h.chroma, h.tone)), hex(colour));
    }
    // Tone is CIE L*: black, white and the middle grey.
    EXPECT_NEAR(hct::fromArgb(0xFF000000).tone, 0.0, 0.01);
    EXPECT_NEAR(hct::fromArgb(0xFFFFFFFF).tone, 100.0, 0.01);
    EXPECT_NEAR(hct::fromArgb(0xFF777777).tone, 50.0, 0.5);
}

TEST(Hct, UnreachableChromaGivesTheMostColourfulColourOfThatTone)
{
    // No sRGB blue has chroma 200; the answer keeps tone and hue.
    const hct::Hct seed = hct::fromArgb(0xFF1E5FBF);
    // The chroma asked for is a ceiling here, not a promise; what comes back is measured again to
    // see what was reached.
    const QRgb vivid = hct::toArgb(seed.hue, 200, 50);
    const hct::Hct result = hct::fromArgb(vivid);
    EXPECT_NEAR(result.tone, 50.0, 0.5);
    EXPECT_NEAR(result.hue, seed.hue, 2.0);
    // Without this, an answer that fell back to a dull colour of the right tone and hue would
    // pass.
    EXPECT_GT(result.chroma, seed.chroma);
}

// A pointer to member lets one row pick the same role out of both the light and the dark scheme.
struct PinnedCase {
    const char* role;
    QColor ColorScheme::*member;
    QRgb light;
    QRgb dark;
};

// The brand scheme as built, pinned. Checked against Material Theme Builder's tonal-spot
// scheme for a similar blue seed (#415F91, #D6E3FF, #F9F9FF, #74777F, #C4C6D0; dark #AAC7FF,
// #111318, #8E9099): same tones, hue within a few degrees.
TEST(Theme, BrandSchemeColours)
{
    const PinnedCase cases[] = {
        {"primary", &ColorScheme::primary, 0xFF445E91, 0xFFADC6FF},
        {"onPrimary", &ColorScheme::onPrimary, 0xFFFFFFFF, 0xFF112F60},
        {"primaryContainer", &ColorScheme::primaryContainer, 0xFFD8E2FF, 0xFF2B4678},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, 0xFF001A42, 0xFFD8E2FF},
        {"secondary", &ColorScheme::secondary, 0xFF17A2A2, 0xFF17A2A2},
        {"secondaryContainer", &ColorScheme::secondaryContainer, 0xFFBBECEB, 0xFF1E4E4E},
        {"onSecondaryContainer", &ColorScheme::onSecondaryContainer, 0xFF002020, 0xFFBBECEB},
        {"surface", &ColorScheme::surface, 0xFFF9F9FF, 0xFF111318},
        {"onSurface", &ColorScheme::onSurface, 0xFF1A1B20, 0xFFE2E2E9},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, 0xFF44474F, 0xFFC4C6D0},
        {"surfaceContainer", &ColorScheme::surfaceContainer, 0xFFEEEDF4, 0xFF1E1F25},
        {"outline", &ColorScheme::outline, 0xFF75777F, 0xFF8E9099},
        {"outlineVariant", &ColorScheme::outlineVariant, 0xFFC4C6D0, 0xFF44474F},
        {"error", &ColorScheme::error, 0xFFBA1A1A, 0xFFFFB4AB},
    };
    const ColorScheme light = buildTallimorTheme(Brightness::Light).scheme;
    const ColorScheme dark = buildTallimorTheme(Brightness::Dark).scheme;
    for (const PinnedCase& c : cases) {
        // The brackets are needed: a call binds tighter than `.*`, so the member must be picked
        // before rgb() is called on it.
        EXPECT_EQ(hex((light.*c.member).rgb()), hex(c.light)) << "light " << c.role;
        EXPECT_EQ(hex((dark.*c.member).rgb()), hex(c.dark)) << "dark " << c.role;
    }
}

TEST(Theme, PageBackgroundIsTheBrandGreyInLightAndTheSurfaceInDark)
{
    // Light mode has a page colour of its own: the scheme's surface is pinned above as #F9F9FF,
    // the page here as #F6F7F9.
    EXPECT_EQ(buildTallimorTheme(Brightness::Light).pageBackground, QColor(0xF6, 0xF7, 0xF9));
    const TallimorTheme dark = buildTallimorTheme(Brightness::Dark);
    EXPECT_EQ(dark.pageBackground, dark.scheme.surface);
    // Widgets that paint from the QPalette must get the same ground as code that reads
    // pageBackground.
    EXPECT_EQ(dark.palette.color(QPalette::Window), dark.pageBackground);
}

// Two roles of one scheme that are drawn on each other; the name serves the failure message.
struct ContrastPair {
    const char* name;
    QColor ColorScheme::*text;
    QColor ColorScheme::*background;
};

TEST(Theme, TextRolesReadOnTheirSurfacesInBothModes)
{
    const ContrastPair pairs[] = {
        {"onPrimary/primary", &ColorScheme::onPrimary, &ColorScheme::primary},
        {"onPrimaryContainer/primaryContainer", &ColorScheme::onPrimaryContainer, &ColorScheme::primaryContainer},
        {"onSecondary/secondary", &ColorScheme::onSecondary, &ColorScheme::secondary},
        {"onSecondaryContainer/secondaryContainer", &ColorScheme::onSecondaryContainer, &ColorScheme::secondaryContainer},
        {"onTertiary/tertiary", &ColorScheme::onTertiary, &ColorScheme::tertiary},
        {"onError/error", &ColorScheme::onError, &ColorScheme::error},
        {"onErrorContainer/errorContainer", &ColorScheme::onErrorContainer, &ColorScheme::errorContainer},
        {"onSurface/surface", &ColorScheme::onSurface, &ColorScheme::surface},
        {"onSurfaceVariant/surface", &ColorScheme::onSurfaceVariant, &ColorScheme::surface},
        {"onSurfaceVariant/surfaceContainerHighest", &ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainerHighest},
        {"onSurface/surfaceContainerHigh", &ColorScheme::onSurface, &ColorScheme::surfaceContainerHigh},
        {"primary/surface", &ColorScheme::primary, &ColorScheme::surface},
        {"onInverseSurface/inverseSurface", &ColorScheme::onInverseSurface, &ColorScheme::inverseSurface},
    };
    for (const auto brightness : {Brightness::Light, Brightness::Dark}) {
        const TallimorTheme theme = buildTallimorTheme(brightness);
        const char* mode = brightness == Brightness::Light ? "light " : "dark ";
        for (const ContrastPair& pair : pairs) {
            // 4.5:1 is the WCAG AA minimum for text of normal size. Both colours come from the
            // same mode's scheme, so a pair that reads in light but not in dark is reported with
            // its mode.
            EXPECT_GE(hct::contrastRatio((theme.scheme.*pair.text).rgb(), (theme.scheme.*pair.background).rgb()), 4.5)
                << mode << pair.name;
        }
        // Screens draw on the page and on cards, not only on the scheme's surface.
        for (const QColor& ground : {theme.pageBackground, theme.cardBackground}) {
            EXPECT_GE(hct::contrastRatio(theme.scheme.onSurface.rgb(), ground.rgb()), 4.5) << mode;
            EXPECT_GE(hct::contrastRatio(theme.scheme.onSurfaceVariant.rgb(), ground.rgb()), 4.5) << mode;
            EXPECT_GE(hct::contrastRatio(theme.scheme.primary.rgb(), ground.rgb()), 4.5) << mode;
            // The outline colour is for borders and large icons (3:1 wanted); secondary text
            // takes on-surface-variant, checked above.
            EXPECT_GE(hct::contrastRatio(theme.scheme.outline.rgb(), ground.rgb()), 4.0) << mode;
        }
    }
}

TEST(Theme, WcagContrastOfKnownPairs)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance: black against white
    // gives 1.05 / 0.05 = 21. Black comes first here, so the result may not depend on which colour
    // is passed first.
    EXPECT_NEAR(hct::contrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 0.01);
    // This grey falls just short of 4.5, so it shows the function is fine enough to decide cases
    // near the limit used above.
    EXPECT_NEAR(hct::contrastRatio(0xFF777777, 0xFFFFFFFF), 4.48, 0.01);
    // Equal colours give the lowest possible ratio, 1.
    EXPECT_NEAR(hct::contrastRatio(0xFFFFFFFF, 0xFFFFFFFF), 1.0, 1e-9);
}

TEST(Theme, DarkModeIsReadFromThePlatformPalette)
{
    QPalette dark;
    // Window and text are both set, so neither palette leans on the default colours of the machine
    // running the test.
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_EQ(brightnessOfPalette(dark), Brightness::Dark);
    EXPECT_EQ(brightnessOfPalette(light), Brightness::Light);
}

TEST(Theme, PaletteCarriesTheSchemeForTheFusionStyle)
{
    const TallimorTheme theme = buildTallimorTheme(Brightness::Light);
    // Selected text takes its pair from the primary role, whose contrast is checked above, so
    // selections stay readable too.
    EXPECT_EQ(theme.palette.color(QPalette::Highlight), theme.scheme.primary);
    EXPECT_EQ(theme.palette.color(QPalette::HighlightedText), theme.scheme.onPrimary);
    EXPECT_EQ(theme.palette.color(QPalette::Text), theme.scheme.onSurface);
    // Disabled text is told apart by its alpha. The tolerance allows for rounding: in 8 bits 0.38
    // becomes 97/255, about 0.3804.
    EXPECT_NEAR(theme.palette.color(QPalette::Disabled, QPalette::Text).alphaF(), 0.38, 0.005);
}
