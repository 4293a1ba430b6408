/*
 * Paints a letter in a filled circle, both in the current scheme's colours. The letter is worked
 * out once, at construction, while the colours are read at each paint, so a theme change needs
 * only an update.
 */
#include "widgets/avatar.h"

#include "widgets/app_theme.h"
#include "widgets/cached_shape.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace tallimor {

QString avatarLetter(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // A name starting with e and a combining accent has its first boundary at 2, so both code
    // units are kept; should no boundary be found, the whole name is used.
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : name.size()).toUpper();
}

Avatar::Avatar(const QString& name, int diameter, QWidget* parent)
    : QWidget(parent), m_letter(avatarLetter(name))
{
    setObjectName(QStringLiteral("avatar"));
    setFixedSize(diameter, diameter);
    setFont(textFont(TextRole::TitleMedium));
    bindToTheme(this, [this] { update(); });
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCachedShape(painter, QRectF(rect()), {.kind = ShapeLook::Kind::Ellipse, .fill = scheme().primaryContainer});
    painter.setPen(scheme().onPrimaryContainer);
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

} // namespace tallimor
