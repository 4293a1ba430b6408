#include "widgets/theme.h"
#include "widgets/theme_hct.h"
#include "data/models/enums.h"
#include "widgets/status_colors.h"

#include <QList>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

struct Status {
    QString label;
    ColorRole role;
    QRgb given; // the light colour the screens are known by
};

QList<Status> everyStatus()
{
    const QList<QRgb> items{0xFF2E7D32, 0xFF1565C0, 0xFF7B1FA2, 0xFF546E7A, 0xFFEF6C00};
    const QList<QRgb> invoices{0xFF757575, 0xFF1565C0, 0xFFEF6C00, 0xFF2E7D32, 0xFFC62828, 0xFF6A1B9A};
    QList<Status> all;
    for (const ItemStatus status : enumValues<ItemStatus>())
        all.append({QStringLiteral("item ") + label(status), ColorRole::of(status), items.at(all.size())});
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        all.append({QStringLiteral("invoice ") + label(status), ColorRole::of(status),
                    invoices.at(all.size() - items.size())});
    return all;
}

const TallimorTheme& theme(Brightness brightness)
{
    static const TallimorTheme light = buildTallimorTheme(Brightness::Light);
    static const TallimorTheme dark = buildTallimorTheme(Brightness::Dark);
    return brightness == Brightness::Light ? light : dark;
}

// What chips and tiles sit on: the page, a card, and a card under the selection layer.
QList<QColor> backdrops(const TallimorTheme& t)
{
    return {t.pageBackground, t.cardBackground, composite(withOpacity(t.scheme.onSurface, 0.10), t.cardBackground)};
}

double contrast(const QColor& a, const QColor& b) { return hct::contrastRatio(a.rgb(), b.rgb()); }

double hueDistance(QRgb a, QRgb b)
{
    const double d = std::abs(hct::fromArgb(a).hue - hct::fromArgb(b).hue);
    return std::min(d, 360.0 - d);
}

} // namespace

TEST(StatusColors, LightModeShowsTheGivenColours)
{
    ASSERT_EQ(everyStatus().size(), 11);
    const TallimorTheme& light = theme(Brightness::Light);
    for (const Status& s : everyStatus()) {
        SCOPED_TRACE(s.label.toStdString());
        EXPECT_EQ(roleColor(s.role, light).rgba(), s.given);
        const ChipColors chip = chipColors(s.role, light);
        EXPECT_EQ(chip.text.rgba(), s.given);
        EXPECT_EQ(chip.fill, withOpacity(QColor::fromRgba(s.given), 0.14));
        EXPECT_EQ(chip.border, withOpacity(QColor::fromRgba(s.given), 0.5));
    }
    for (const ItemStatus status : enumValues<ItemStatus>())
        EXPECT_EQ(statusColor(status), roleColor(ColorRole::of(status), light));
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        EXPECT_EQ(statusColor(status), roleColor(ColorRole::of(status), light));
    // The owed pill and the balance card: the owner's red on its pale tint.
    const ContainerColors owed = containerColors(ColorRole::of(ColorRole::Kind::Danger), light);
    EXPECT_EQ(owed.accent.rgba(), 0xFFD32F2Fu);
    EXPECT_EQ(owed.container.rgba(), 0xFFFFEBEEu);
}

// Every chip label reads at 4.5:1 or better on its own tint wherever a chip is drawn, and
// the tile's badge and subtitle colour of the same role reads on the cards; the hue stays.
TEST(StatusColors, DarkModeChipsReadOnTheirTintsInTheirOwnHue)
{
    const TallimorTheme& dark = theme(Brightness::Dark);
    for (const Status& s : everyStatus()) {
        SCOPED_TRACE(s.label.toStdString());
        const ChipColors chip = chipColors(s.role, dark);
        EXPECT_EQ(chip.fill, withOpacity(chip.text, 0.14));
        for (const QColor& under : backdrops(dark)) {
            EXPECT_GE(contrast(chip.text, composite(chip.fill, under)), 4.5) << under.name().toStdString();
            EXPECT_GE(contrast(roleColor(s.role, dark), under), 4.5) << under.name().toStdString();
        }
        // Greys have no hue worth keeping.
        if (hct::fromArgb(s.given).chroma > 12)
            EXPECT_LT(hueDistance(chip.text.rgb(), s.given), 12.0) << chip.text.name().toStdString();
        // A chip given a plain colour gets the same treatment as one given a role.
        EXPECT_EQ(chipColors(QColor::fromRgba(s.given), dark).text, chip.text);
    }
}

TEST(StatusColors, DarkModeOwedPillAndBalanceCardAreDeepAndLegible)
{
    const TallimorTheme& dark = theme(Brightness::Dark);
    const ContainerColors owed = containerColors(ColorRole::of(ColorRole::Kind::Danger), dark);
    EXPECT_GE(contrast(owed.accent, owed.container), 4.5);
    EXPECT_GE(contrast(owed.text, owed.container), 4.5);
    // Not a pale block on the dark page: a deep tone of the same red.
    EXPECT_LT(hct::fromArgb(owed.container.rgb()).tone, 40.0);
    EXPECT_LT(contrast(owed.container, dark.pageBackground), 2.0);
    EXPECT_LT(hueDistance(owed.container.rgb(), 0xFFD32F2F), 12.0);
    // Every other role's block too.
    for (const Status& s : everyStatus()) {
        SCOPED_TRACE(s.label.toStdString());
        const ContainerColors block = containerColors(s.role, dark);
        EXPECT_GE(contrast(block.accent, block.container), 4.5);
        EXPECT_GE(contrast(block.text, block.container), 4.5);
    }
}
