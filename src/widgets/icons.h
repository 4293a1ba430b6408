#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tallimor::icons {

// Icons come from the Material Design icon font, addressed by their ligature names
// ("error_outline", "inventory_2", …). The font is Debian's
// fonts-material-design-icons-iconfont; without it the name's first letter is drawn.
QPixmap pixmap(const QString& name, int size, const QColor& color);
QIcon icon(const QString& name, const QColor& color, int size = 24);
// The font family to use for a label that shows an icon as text.
QString fontFamily();
// Whether the icon font draws `name` as one glyph (the installed font is the classic set, so
// newer names and the "_outlined" variants are missing).
bool hasIcon(const QString& name);

} // namespace tallimor::icons
