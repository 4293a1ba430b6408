/*
 * Draws a turning arc whose angles are computed from the value of an endlessly looping animation.
 * Each new value asks for a repaint, and paintEvent() reads the value back from the animation, so
 * no angle is stored. The show and hide events start and stop the animation, which keeps a hidden
 * indicator from using the timer.
 */
#include "widgets/circular_progress.h"

#include "widgets/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace tallimor {
namespace {

constexpr int kCycleMs = 1333 * 2;

} // namespace

CircularProgress::CircularProgress(int diameter, qreal strokeWidth, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_strokeWidth(strokeWidth)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("circularProgress"));
    setFixedSize(diameter, diameter);
    // The ends must be doubles: whole numbers would be interpolated as integers, and the arc would
    // jump instead of gliding.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kCycleMs);
    m_animation->setLoopCount(-1);
    // update() is overloaded, and the form without arguments is picked here; the animated value is
    // dropped.
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CircularProgress::setDiameter(int diameter)
{
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
    update();
}

void CircularProgress::setStrokeWidth(qreal strokeWidth)
{
    m_strokeWidth = strokeWidth;
    update();
}

void CircularProgress::setColor(const QColor& color)
{
    m_color = color;
    update();
}

bool CircularProgress::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void CircularProgress::showEvent(QShowEvent* event)
{
    m_animation->start();
    QWidget::showEvent(event);
}

void CircularProgress::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

void CircularProgress::paintEvent(QPaintEvent*)
{
    // The arc's head and tail chase each other: over one cycle the sweep opens from a sliver
    // to three quarters and closes again, while the whole turns.
    const qreal t = m_animation->currentValue().toReal();
    // The cosine runs from 1 to -1 and back, so the sweep is 270 degrees at t = 0, 145 at 0.25, 20
    // at 0.5 and 270 again at 1.
    const qreal sweep = 20.0 + 250.0 * (0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * t));
    const qreal start = 360.0 * 2.0 * t + 180.0 * t;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The theme is read at each paint, so an indicator without its own colour takes the new
    // primary at its next repaint.
    QPen pen(m_color.isValid() ? m_color : scheme().primary, m_strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The pen is centred on the ring's line, so half of it would fall outside the widget. A stroke
    // of 2 in a size of 22 gives a ring 20 across.
    const qreal inset = m_strokeWidth / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // drawArc() counts in sixteenths of a degree and anticlockwise; the minus signs make the arc
    // run clockwise.
    painter.drawArc(ring, int(-start * 16), int(-sweep * 16));
}

} // namespace tallimor
