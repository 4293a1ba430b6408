/*
 * Paints one line of text fitted to the widget's width. Painting derives everything afresh from
 * the stored text: fittedFont() picks a size, then elidedText() cuts what is still too wide.
 * displayedText() repeats that calculation, so it must stay in step with paintEvent(). The size
 * hints use the full font() instead, so shrinking does not feed back into the layout.
 */
#include "widgets/elided_label.h"

#include "core/shown_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace tallimor {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(shownText(text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    const QString shown = shownText(text);
    if (shown == m_text)
        return;
    m_text = shown;
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setMinimumPixelSize(int pixelSize)
{
    m_minimumPixelSize = pixelSize;
    update();
}

QFont ElidedLabel::fittedFont() const
{
    QFont candidate = font();
    // pixelSize() is -1 for a font set in points, and such a font is returned unshrunk.
    const int start = candidate.pixelSize();
    if (m_minimumPixelSize <= 0 || start <= 0)
        return candidate;
    // With a start of 16 and a floor of 12 this tries 16, 15, 14, 13 and 12 and keeps the first
    // size that fits; if none does, the text is elided at 12.
    for (int size = start; size >= m_minimumPixelSize; --size) {
        candidate.setPixelSize(size);
        if (QFontMetrics(candidate).horizontalAdvance(m_text) <= contentsRect().width())
            return candidate;
    }
    candidate.setPixelSize(m_minimumPixelSize);
    return candidate;
}

QString ElidedLabel::displayedText() const
{
    return QFontMetrics(fittedFont()).elidedText(m_text, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(m_text) + margins.left() + margins.right() + 1,
            metrics.height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    // Room for two ellipses whatever the text, which lets a layout squeeze the label below its
    // sizeHint().
    return {metrics.horizontalAdvance(QStringLiteral("…")) * 2 + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), int(m_alignment), shown);
}

} // namespace tallimor
