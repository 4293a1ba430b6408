#include "widgets/status_colors.h"

#include "widgets/theme.h"
#include "widgets/theme_hct.h"
#include "data/models/enums.h"
#include "widgets/app_theme.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace tallimor {
namespace {

constexpr std::array<QRgb, 5> kItemStatus{
    0xFF2E7D32, // available
    0xFF1565C0, // rented
    0xFF7B1FA2, // for sale
    0xFF546E7A, // sold
    0xFFEF6C00, // unavailable / repair
};
constexpr std::array<QRgb, 6> kInvoiceStatus{
    0xFF757575, // draft
    0xFF1565C0, // sent
    0xFFEF6C00, // partial
    0xFF2E7D32, // paid
    0xFFC62828, // overdue
    0xFF6A1B9A, // refunded
};
constexpr QRgb kInfo = 0xFF1565C0;
constexpr QRgb kSuccess = 0xFF388E3C;
constexpr QRgb kDanger = 0xFFD32F2F;
constexpr QRgb kDangerTint = 0xFFFFEBEE;
constexpr QRgb kDangerText = 0xFF1F1B1B;

// A chip's tint and border over whatever is behind it.
constexpr qreal kChipFill = 0.14;
constexpr qreal kChipBorder = 0.5;
// WCAG AA for normal text, with room for the rounding of painted colours.
constexpr double kWanted = 4.6;

// The role's colour as given (on a light screen); scheme roles from `scheme`.
QColor baseColor(ColorRole role, const ColorScheme& scheme)
{
    switch (role.kind) {
    case ColorRole::Kind::None: return scheme.onSurface;
    case ColorRole::Kind::Primary: return scheme.primary;
    // Quiet text reads as secondary text does; the outline tone is for borders.
    case ColorRole::Kind::Outline: return scheme.onSurfaceVariant;
    case ColorRole::Kind::Info: return QColor::fromRgba(kInfo);
    case ColorRole::Kind::Success: return QColor::fromRgba(kSuccess);
    case ColorRole::Kind::Danger: return QColor::fromRgba(kDanger);
    case ColorRole::Kind::Item: return QColor::fromRgba(kItemStatus.at(role.status));
    case ColorRole::Kind::Invoice: return QColor::fromRgba(kInvoiceStatus.at(role.status));
    }
    return scheme.onSurface;
}

bool isDark(const TallimorTheme& theme) { return theme.brightness == Brightness::Dark; }

// Where chips and tinted text sit in dark mode: the page, a card, a hovered or selected card.
std::array<QColor, 3> darkBackdrops(const TallimorTheme& theme)
{
    const QColor selected = composite(withOpacity(theme.scheme.onSurface, 0.10), theme.cardBackground);
    return {theme.pageBackground, theme.cardBackground, selected};
}

bool readsOnTint(const QColor& text, const std::array<QColor, 3>& backdrops)
{
    for (const QColor& backdrop : backdrops) {
        const QColor fill = composite(withOpacity(text, kChipFill), backdrop);
        if (hct::contrastRatio(text.rgb(), fill.rgb()) < kWanted)
            return false;
    }
    return true;
}

// The first tone of `palette` from `from` up whose colour passes `good`; white at worst.
template <typename Good>
QColor firstTone(const hct::TonalPalette& palette, double from, Good good)
{
    for (double tone = from; tone < 100.0; tone += 1.0) {
        const QColor color = QColor::fromRgb(palette.tone(tone));
        if (good(color))
            return color;
    }
    return QColor::fromRgb(palette.tone(100.0));
}

// `color` moved to the tone of its hue that reads on its own chip tint on the dark page and
// cards. Painting asks for the same few colours again and again: the answers are kept.
QColor darkTone(const QColor& color, const TallimorTheme& theme)
{
    thread_local QHash<quint64, QRgb> known;
    const quint64 key = (quint64(color.rgb()) << 32) | theme.cardBackground.rgb();
    if (const auto found = known.constFind(key); found != known.constEnd())
        return QColor::fromRgb(*found);
    const auto backdrops = darkBackdrops(theme);
    const QColor tone = firstTone(hct::TonalPalette::fromArgb(color.rgb()), 70.0,
                                  [&](const QColor& text) { return readsOnTint(text, backdrops); });
    known.insert(key, tone.rgb());
    return tone;
}

ContainerColors darkContainer(const QColor& color)
{
    thread_local QHash<QRgb, ContainerColors> known;
    if (const auto found = known.constFind(color.rgb()); found != known.constEnd())
        return *found;
    const hct::TonalPalette palette = hct::TonalPalette::fromArgb(color.rgb());
    const QColor container = QColor::fromRgb(palette.tone(30.0));
    const auto readsOnContainer = [&](const QColor& text) {
        return hct::contrastRatio(text.rgb(), container.rgb()) >= kWanted;
    };
    // Plain text keeps a trace of the hue, as the on-container roles of the scheme do.
    const hct::TonalPalette quiet(palette.hue(), std::min(palette.chroma(), 12.0));
    const ContainerColors colors{firstTone(palette, 80.0, readsOnContainer), firstTone(quiet, 90.0, readsOnContainer),
                                 container};
    known.insert(color.rgb(), colors);
    return colors;
}

} // namespace

QColor statusColor(ItemStatus value) { return QColor::fromRgba(kItemStatus.at(std::size_t(value))); }
QColor statusColor(InvoiceStatus value) { return QColor::fromRgba(kInvoiceStatus.at(std::size_t(value))); }

QColor composite(const QColor& over, const QColor& under)
{
    const qreal a = over.alphaF();
    return QColor::fromRgbF(under.redF() + (over.redF() - under.redF()) * a,
                            under.greenF() + (over.greenF() - under.greenF()) * a,
                            under.blueF() + (over.blueF() - under.blueF()) * a);
}

QColor roleColor(ColorRole role, const TallimorTheme& theme)
{
    if (!isDark(theme))
        return baseColor(role, theme.scheme);
    switch (role.kind) {
    // The dark scheme already holds these at tones made for it.
    case ColorRole::Kind::None: return theme.scheme.onSurface;
    case ColorRole::Kind::Primary: return theme.scheme.primary;
    case ColorRole::Kind::Outline: return theme.scheme.onSurfaceVariant;
    default: return darkTone(baseColor(role, theme.scheme), theme);
    }
}

QColor roleColor(ColorRole role) { return roleColor(role, appTheme()); }

QColor shownColor(const QColor& given, const TallimorTheme& theme)
{
    return isDark(theme) ? darkTone(given, theme) : given;
}

QColor shownColor(const QColor& given) { return shownColor(given, appTheme()); }

ChipColors chipColors(const QColor& color, const TallimorTheme& theme)
{
    const QColor text = isDark(theme) ? darkTone(color, theme) : color;
    return {text, withOpacity(text, kChipFill), withOpacity(text, kChipBorder)};
}

ChipColors chipColors(ColorRole role, const TallimorTheme& theme)
{
    // From the role's own colour, so chip and role colour agree in dark mode.
    return chipColors(baseColor(role, theme.scheme), theme);
}

ContainerColors containerColors(ColorRole role, const TallimorTheme& theme)
{
    if (role.kind == ColorRole::Kind::Danger && !isDark(theme))
        return {QColor::fromRgba(kDanger), QColor::fromRgba(kDangerText), QColor::fromRgba(kDangerTint)};
    // A scheme role of the dark scheme still has its hue, which is all the block needs.
    const QColor base = baseColor(role, theme.scheme);
    if (isDark(theme))
        return darkContainer(base);
    const hct::TonalPalette palette = hct::TonalPalette::fromArgb(base.rgb());
    return {base, theme.scheme.onSurface, QColor::fromRgb(palette.tone(94.0))};
}

ContainerColors containerColors(ColorRole role) { return containerColors(role, appTheme()); }

} // namespace tallimor
