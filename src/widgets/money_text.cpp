/*
 * Measures and paints amounts so that their digits stand in equal cells even in a proportional
 * font. moneyTextWidth and paintMoneyText step through the text with the same advanceOf(), so the
 * measured width and the painted extent agree. MoneyText keeps the cents and their formatted text
 * in step, takes its size hint from the measurement and paints through the same function.
 */
#include "widgets/money_text.h"

#include "core/money.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tallimor {
namespace {

// Digits may differ in width in a proportional font, so all ten are measured and the widest sets
// the cell.
qreal widestDigit(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

qreal advanceOf(QChar c, const QFontMetricsF& metrics, qreal digitWidth)
{
    return c.isDigit() ? digitWidth : metrics.horizontalAdvance(c);
}

} // namespace

int moneyTextWidth(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal digitWidth = widestDigit(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += advanceOf(c, metrics, digitWidth);
    // Rounded up, so a width of 41.2 gives 42 and the last character is not cut off.
    return int(std::ceil(width));
}

void paintMoneyText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    const qreal digitWidth = widestDigit(metrics);
    // Centres the line by its font height, then goes down by the ascent, as drawText takes a
    // baseline: in a rect 30 high from top 0, a font of height 20 and ascent 16 gives 5 + 16 = 21.
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2.0 + metrics.ascent();
    qreal x = rect.left();
    for (const QChar c : text) {
        // With cells 8 wide, a "1" of width 5 is drawn 1.5 further right, and x still moves on by
        // 8.
        const qreal advance = advanceOf(c, metrics, digitWidth);
        // A digit sits centred in its fixed cell.
        const qreal offset = c.isDigit() ? (advance - metrics.horizontalAdvance(c)) / 2.0 : 0.0;
        painter.drawText(QPointF(x + offset, baseline), QString(c));
        x += advance;
    }
    painter.restore();
}

MoneyText::MoneyText(qint64 cents, QWidget* parent)
    : QWidget(parent)
    , m_cents(cents)
    , m_text(Money::format(cents))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MoneyText::setCents(qint64 cents)
{
    if (cents == m_cents)
        return;
    m_cents = cents;
    m_text = Money::format(cents);
    // The size hint follows the text, so the layout has to ask for it again; update() alone would
    // repaint at the old size.
    updateGeometry();
    update();
}

void MoneyText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

int MoneyText::textWidth() const
{
    return moneyTextWidth(m_text, font());
}

QSize MoneyText::sizeHint() const
{
    return {textWidth(), QFontMetrics(font()).height()};
}

void MoneyText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

// In a widget 100 wide, a text 60 wide starts at x = 40. When the text is the wider one, the start
// stays at 0 instead of going negative, so the leading characters remain visible.
void MoneyText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Given more room than its text (a column sized for the widest amount), the amount keeps
    // to the right edge, so amounts above one another line up by their last digit.
    const QRectF text = QRectF(rect()).adjusted(std::max(0, width() - textWidth()), 0, 0, 0);
    paintMoneyText(painter, text, m_text, font(), m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
}

} // namespace tallimor
