// The WCAG contrast of every text and icon colour the program chooses itself, on what it is
// drawn on, in both themes: 4.5:1 for text, 3:1 for large text (the metric values) and icons.
#include "core/theme.h"
#include "core/theme_hct.h"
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
    // Every role as text or icon on a card: tile subtitles and amounts are text; the metric
    // values (24 px bold) and the badges and icons are large.
    for (const NamedRole& role : everyRole()) {
        const QColor color = roleColor(role.role, t);
        pairs.append({role.name + " as a metric value or icon", color, t.cardBackground, kLarge});
        // Light mode shows the status colours as given; only our own roles are text there.
        if (t.brightness == Brightness::Dark || !role.partGiven)
            pairs.append({role.name + " as text", color, t.cardBackground, kText});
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
    for (const NamedRole& role : everyRole()) {
        const ContainerColors block = containerColors(role.role, t);
        pairs.append({role.name + " block, its amount", block.accent, block.container, kText});
        pairs.append({role.name + " block, its text", block.text, block.container, kText});
    }
    return pairs;
}

// A chip's label on its own tint, wherever chips are laid.
QList<Pair> chipText(const TallimorTheme& t, bool partGiven)
{
    QList<Pair> pairs;
    for (const NamedRole& role : everyRole()) {
        if (role.partGiven != partGiven)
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

// The light status chips are drawn as given (the label in the status colour on its 14 % tint);
// those that read under 4.5:1 are listed here by name rather than left out unseen.
TEST(Contrast, LightStatusChipsAreTheGivenColoursAndListed)
{
    const TallimorTheme& light = theme(Brightness::Light);
    const QStringList given = failures(chipText(light, true), light);
    for (const QString& line : given)
        std::cout << "[ as given ] " << line.toStdString() << '\n';
    const auto listed = [&](const QString& name) {
        return std::any_of(given.begin(), given.end(), [&](const QString& line) { return line.contains(name); });
    };
    EXPECT_TRUE(listed(QStringLiteral("invoice Partial chip")));
    EXPECT_TRUE(listed(QStringLiteral("item Unavailable / repair chip")));
    // Chips whose colour we chose are not among them (the rental chips, "Overdue").
    for (const QString& line : given)
        EXPECT_TRUE(line.contains(QStringLiteral(" item ")) || line.contains(QStringLiteral(" invoice ")))
            << line.toStdString();
}
