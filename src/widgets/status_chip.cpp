/*
 * Draws small rounded status labels, both as a widget and through free functions that need no
 * widget. The widget keeps a label and either a fixed colour or a role, and turns that into chip
 * colours at each paint. Its size and its painting go through the same free functions, so text is
 * measured and drawn in the same font.
 */
#include "widgets/status_chip.h"

#include "widgets/app_theme.h"
#include "widgets/cached_shape.h"
#include "widgets/status_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace tallimor {
namespace {

constexpr int kHorizontalPadding = 10;
constexpr int kVerticalPadding = 3;

} // namespace

QFont statusChipFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The metrics must belong to the font from statusChipFont. A label 40 wide in a font 15 high gives
// a chip of 60 by 21.
QSize statusChipSize(const QString& label, const QFontMetrics& chipMetrics)
{
    return {chipMetrics.horizontalAdvance(label) + 2 * kHorizontalPadding, chipMetrics.height() + 2 * kVerticalPadding};
}

QSize statusChipSize(const QString& label, const QFont& base)
{
    return statusChipSize(label, QFontMetrics(statusChipFont(base)));
}

void paintStatusChip(QPainter& painter, const QRectF& rect, const QString& label, const ChipColors& colors,
                     const QFont& chipFont)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each side, a 1-pixel line centred on the edge stays inside the rect. A
    // 60 by 21 chip gives a 59 by 20 shape with radius 10.
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    drawCachedShape(painter, shape,
                    {.radius = shape.height() / 2.0, .fill = colors.fill, .outline = colors.border, .outlineWidth = 1.0});
    painter.setFont(chipFont);
    painter.setPen(colors.text);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

StatusChip::StatusChip(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A repaint is enough, as the theme changes the colours and not the size.
    connect(&AppTheme::instance(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

StatusChip::StatusChip(const QString& label, ColorRole role, QWidget* parent) : StatusChip(label, QColor(), parent)
{
    // Replaces the empty colour that the delegated constructor stored.
    m_color = role;
}

ChipColors StatusChip::colors() const
{
    return std::visit([](const auto& color) { return chipColors(color, appTheme()); }, m_color);
}

QColor StatusChip::color() const { return colors().text; }

void StatusChip::setStatus(const QString& label, const QColor& color)
{
    m_label = label;
    m_color = color;
    // The size policy is fixed, so the layout must ask for sizeHint() again when the label
    // changes.
    updateGeometry();
    update();
}

void StatusChip::setStatus(const QString& label, ColorRole role)
{
    m_label = label;
    m_color = role;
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
    paintStatusChip(painter, QRectF(rect()), m_label, colors(), statusChipFont(font()));
}

} // namespace tallimor
