#pragma once
#include "widgets/color_role.h"

#include <QColor>

namespace tallimor {

struct TallimorTheme;

// The colours statuses are known by, as the shop's light screens show them.
QColor statusColor(ItemStatus value);
QColor statusColor(InvoiceStatus value);

// The colour of `role` for text and icons on cards and pages of `theme`. Light mode shows
// the colour as given; dark mode keeps its hue at a tone that reads on the dark cards and
// on a chip's tint. A role that is not set resolves to the theme's text colour.
QColor roleColor(ColorRole role, const TallimorTheme& theme);
QColor roleColor(ColorRole role);
// A fixed colour a screen chose for text or an icon (a light-screen colour such as the
// danger red), as `theme` shows it: as given in light mode, at the dark tone of its hue that
// reads on the dark cards in dark mode.
QColor shownColor(const QColor& given, const TallimorTheme& theme);
QColor shownColor(const QColor& given);

// A status chip: the label and border in one colour, its tint behind. In dark mode the
// colour given is moved to a tone of its hue whose label reads on the tint.
struct ChipColors {
    QColor text;
    QColor fill;   // translucent
    QColor border; // translucent
};
ChipColors chipColors(const QColor& color, const TallimorTheme& theme);
ChipColors chipColors(ColorRole role, const TallimorTheme& theme);

// A solid tinted block (the "Owes" pill, the outstanding-balance card): the accent for the
// amount and icon, plain text and the block itself. Dark mode takes a deep tone of the hue
// for the block and light tones for the text, so it never shows as a pale patch.
struct ContainerColors {
    QColor accent;
    QColor text;
    QColor container;
};
ContainerColors containerColors(ColorRole role, const TallimorTheme& theme);
ContainerColors containerColors(ColorRole role);

// What the screen shows where `over` is laid on the opaque `under`.
QColor composite(const QColor& over, const QColor& under);

} // namespace tallimor
