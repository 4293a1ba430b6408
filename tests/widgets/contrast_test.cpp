// The WCAG contrast of every text and icon colour the program chooses itself, on what it is
// drawn on, in both themes: 4.5:1 for text, 3:1 for large text (the metric values) and icons.
#include "widgets/theme.h"
#include "widgets/theme_hct.h"
#include "data/models/enums.h"
#include "widgets/status_colors.h"

#include <QList>
#include <algorithm>
#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>

using namespace tallimor;

namespace {

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;

struct Pair {
    QString what;
    QColor text;
    QColor ground;
    double wanted;
};

double contrast(const QColor& a, const QColor& b) { return hct::contrastRatio(a.rgb(), b.rgb()); }

QString modeName(const TallimorTheme& t) { return t.brightness == Brightness::Light ? QStringLiteral("light") : QStringLiteral("dark"); }

struct NamedRole {
    QString name;
    ColorRole role;
    bool partGiven; // a status colour the screens are given, not one we chose
};

QList<NamedRole> everyRole()
{
    QList<NamedRole> roles{
        {"primary", ColorRole::of(ColorRole::Kind::Primary), false},
        {"outline", ColorRole::of(ColorRole::Kind::Outline), false},
        {"info", ColorRole::of(ColorRole::Kind::Info), false},
        {"success", ColorRole::of(ColorRole::Kind::Success), false},
        {"danger", ColorRole::of(ColorRole::Kind::Danger), false},
    };
    for (const ItemStatus status : enumValues<ItemStatus>())
        roles.append({QStringLiteral("item ") + label(status), ColorRole::of(status), true});
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        roles.append({QStringLiteral("invoice ") + label(status), ColorRole::of(status), true});
    return roles;
}

// Text drawn straight on the page and on cards.
QList<Pair> plainText(const TallimorTheme& t)
{
    const ColorScheme& s = t.scheme;
    const struct {
        const char* what;
        QColor color;
        double wanted;
    } texts[] = {
        {"body text", s.onSurface, kText},
        {"secondary text (labels, hints, empty states, notes)", s.onSurfaceVariant, kText},
        {"outlined and text buttons, links", s.primary, kText},
        {"the empty state's icon", s.outline, kLarge},
        // Fixed colours screens pass, as the theme shows them.
        {"Delete item / Delete customer / Cancel rental", roleColor(ColorRole::of(ColorRole::Kind::Danger), t), kText},
        {"the overdue \"Active\" of a customer's rentals", shownColor(QColor(0xD3, 0x2F, 0x2F), t), kText},
        {"\"3d late\" on the dashboard", shownColor(QColor(0xC6, 0x28, 0x28), t), kText},
    };
    QList<Pair> pairs;
    for (const QColor& ground : {t.pageBackground, t.cardBackground}) {
        for (const auto& text : texts)
            pairs.append({QString::fromUtf8(text.what), text.color, ground, text.wanted});
    }
    // Every role as an icon or a metric value (24 px bold) on a card: large, 3:1.
    for (const NamedRole& role : everyRole())
        pairs.append({role.name + " as a metric value or icon", roleColor(role.role, t), t.cardBackground, kLarge});
    // As text: the primary, the quiet finished states and the danger red everywhere, and in
    // dark mode every tone (tile subtitles, amounts, "Overdue"). Light mode draws the status
    // colours as text only on their chips, listed below.
    for (const NamedRole& role : everyRole()) {
        const bool ours = role.role.kind == ColorRole::Kind::Primary || role.role.kind == ColorRole::Kind::Outline
                          || role.role.kind == ColorRole::Kind::Danger;
        if (t.brightness == Brightness::Dark || ours)
            pairs.append({role.name + " as text", roleColor(role.role, t), t.cardBackground, kText});
    }
    return pairs;
}

// Text on a filled background: buttons, the snack bar, tinted blocks.
QList<Pair> filledText(const TallimorTheme& t)
{
    const ColorScheme& s = t.scheme;
    QList<Pair> pairs{
        {"filled button", s.onPrimary, s.primary, kText},
        {"tonal button", s.onSecondaryContainer, s.secondaryContainer, kText},
        {"destructive button", Qt::white, QColor(0xD3, 0x2F, 0x2F), kText},
        {"snack bar", s.onInverseSurface, s.inverseSurface, kText},
        {"sheets and dialogs", s.onSurface, s.surfaceContainerHigh, kText},
        {"secondary text in sheets", s.onSurfaceVariant, s.surfaceContainerHigh, kText},
    };
    // The tinted blocks: the owed balance (danger) and the signed agreement (success). In
    // light mode the owed pill is the Part's own red on its pale tint, listed below.
    for (const ColorRole::Kind kind : {ColorRole::Kind::Danger, ColorRole::Kind::Success}) {
        const ContainerColors block = containerColors(ColorRole::of(kind), t);
        const QString name = kind == ColorRole::Kind::Danger ? QStringLiteral("owed balance") : QStringLiteral("signed");
        if (kind != ColorRole::Kind::Danger || t.brightness == Brightness::Dark)
            pairs.append({name + " block, its amount or icon",
                          block.accent, block.container, kind == ColorRole::Kind::Success ? kLarge : kText});
        pairs.append({name + " block, its text", block.text, block.container, kText});
    }
    return pairs;
}

// A chip's label on its own tint, wherever chips are laid. The Parts give the colours of the
// status chips and of the rental's "Overdue" (#D32F2F); the other rental chips are ours.
bool chipColourGiven(const NamedRole& role) { return role.partGiven || role.role.kind == ColorRole::Kind::Danger; }

QList<Pair> chipText(const TallimorTheme& t, bool given)
{
    QList<Pair> pairs;
    for (const NamedRole& role : everyRole()) {
        // Info and success colour icons and badges only, never a chip.
        if (role.role.kind == ColorRole::Kind::Info || role.role.kind == ColorRole::Kind::Success)
            continue;
        if (chipColourGiven(role) != given)
            continue;
        const ChipColors chip = chipColors(role.role, t);
        for (const QColor& ground : {t.pageBackground, t.cardBackground})
            pairs.append({role.name + " chip", chip.text, composite(chip.fill, ground), kText});
    }
    return pairs;
}

QStringList failures(const QList<Pair>& pairs, const TallimorTheme& t)
{
    QStringList failed;
    for (const Pair& pair : pairs) {
        const double ratio = contrast(pair.text, pair.ground);
        if (ratio < pair.wanted)
            failed << QStringLiteral("%1 %2: %3 on %4 reads %5 : 1, wanted %6")
                          .arg(modeName(t), pair.what, pair.text.name(), pair.ground.name())
                          .arg(ratio, 0, 'f', 2)
                          .arg(pair.wanted, 0, 'f', 1);
    }
    return failed;
}

const TallimorTheme& theme(Brightness brightness)
{
    static const TallimorTheme light = buildTallimorTheme(Brightness::Light);
    static const TallimorTheme dark = buildTallimorTheme(Brightness::Dark);
    return brightness == Brightness::Light ? light : dark;
}

} // namespace

TEST(Contrast, EveryTextWeColourReadsInBothThemes)
{
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const TallimorTheme& t = theme(brightness);
        QList<Pair> pairs = plainText(t) + filledText(t) + chipText(t, false);
        // In dark mode every chip takes a tone of ours.
        if (brightness == Brightness::Dark)
            pairs += chipText(t, true);
        ASSERT_GT(pairs.size(), 40);
        const QStringList failed = failures(pairs, t);
        EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    }
}

// Light mode draws the colours the Parts give as given: the status chips (the label in the
// status colour on its 14 % tint), "Overdue" and the owed pill. Those under 4.5:1 are listed
// here by name rather than left out unseen, and nothing of ours is among them.
TEST(Contrast, TheLightColoursThePartsGiveAreListed)
{
    const TallimorTheme& light = theme(Brightness::Light);
    const ContainerColors owed = containerColors(ColorRole::of(ColorRole::Kind::Danger), light);
    QList<Pair> given = chipText(light, true);
    given.append({"owed pill", owed.accent, owed.container, kText});
    const QStringList listed = failures(given, light);
    for (const QString& line : listed)
        std::cout << "[ as given ] " << line.toStdString() << '\n';
    const auto has = [&](const QString& name) {
        return std::any_of(listed.begin(), listed.end(), [&](const QString& line) { return line.contains(name); });
    };
    EXPECT_TRUE(has(QStringLiteral("invoice Partial chip")));
    EXPECT_TRUE(has(QStringLiteral("item Unavailable / repair chip")));
    EXPECT_EQ(owed.accent, QColor(0xD3, 0x2F, 0x2F));
    EXPECT_EQ(owed.container, QColor(0xFF, 0xEB, 0xEE));
}
