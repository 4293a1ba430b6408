#include "widgets/status_chip.h"

#include "core/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace tallimor {
namespace {

constexpr int kHorizontalPadding = 10;
constexpr int kVerticalPadding = 3;

QFont chipFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

StatusChip::StatusChip(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusChip::setStatus(const QString& label, const QColor& color)
{
    m_label = label;
    m_color = color;
    updateGeometry();
    update();
}

QSize StatusChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont(font()));
    return {metrics.horizontalAdvance(m_label) + 2 * kHorizontalPadding,
            metrics.height() + 2 * kVerticalPadding};
}

void StatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = shape.height() / 2.0;
    painter.setPen(QPen(withOpacity(m_color, 0.5), 1.0));
    painter.setBrush(withOpacity(m_color, 0.14));
    painter.drawRoundedRect(shape, radius, radius);
    painter.setFont(chipFont(font()));
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

} // namespace tallimor
