/*
 * Turns icon names into pixmaps by drawing the name as text in an icon font, whose ligatures
 * replace the whole word with one glyph. Drawing and the hasIcon() check both get the family
 * through fontFamily(), which makes sure the font has been looked for first.
 */
#include "widgets/icons.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

namespace tallimor::icons {
namespace {
const QString kFamily = QStringLiteral("Material Icons");
const char* const kFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

void ensureFontLoaded()
{
    // The static runs this once: an installed family wins over the file, and a failed load is not
    // tried again.
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(kFamily))
            return true;
        return QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile)) >= 0;
    }();
    Q_UNUSED(loaded);
}
} // namespace

QString fontFamily()
{
    ensureFontLoaded();
    return kFamily;
}

QPixmap pixmap(const QString& name, int size, const QColor& color)
{
    // With size 24 and a ratio of 2 the pixmap holds 48 × 48 device pixels, while the drawing
    // below still works in 24 × 24 logical ones.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap result(QSize(size, size) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QFont font(fontFamily());
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::PreferAntialias);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    return result;
}

bool hasIcon(const QString& name)
{
    QFont font(fontFamily());
    font.setPixelSize(24);
    // Qt substitutes another font when a family is missing, so the resolved family is compared,
    // not the requested one.
    if (QFontInfo(font).family() != kFamily)
        return false;
    // A known name shapes to one ligature glyph; an unknown one to a glyph per letter.
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    // Glyph index 0 is the font's missing-glyph mark, so a single glyph alone does not prove that
    // the name is known.
    return runs.size() == 1 && runs.first().glyphIndexes().size() == 1 && runs.first().glyphIndexes().first() != 0;
}

QIcon icon(const QString& name, const QColor& color, int size)
{
    return QIcon(pixmap(name, size, color));
}

} // namespace tallimor::icons
