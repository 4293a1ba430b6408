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

QSize statusChipSize(const QString& label, const QFont& base)
{
    const QFontMetrics metrics(chipFont(base));
    return {metrics.horizontalAdvance(label) + 2 * kHorizontalPadding, metrics.height() + 2 * kVerticalPadding};
}

void paintStatusChip(QPainter& painter, const QRectF& rect, const QString& label, const QColor& color,
                     const QFont& base)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = shape.height() / 2.0;
    painter.setPen(QPen(withOpacity(color, 0.5), 1.0));
    painter.setBrush(withOpacity(color, 0.14));
    painter.drawRoundedRect(shape, radius, radius);
    painter.setFont(chipFont(base));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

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
    return statusChipSize(m_label, font());
}

void StatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStatusChip(painter, QRectF(rect()), m_label, m_color, font());
}

} // namespace tallimor
