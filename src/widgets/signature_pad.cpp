/*
 * Records a signature as strokes of raw points in the pad's own coordinates and replays them on
 * the screen or into an image of fixed size. Mouse, pen and touch handlers all feed the same three
 * steps: begin() opens a stroke, extend() adds to it while m_drawing is set, and end() closes it.
 * Smoothing happens only when drawing, through drawStrokes(), which both paintEvent() and
 * toImage() use at their own scale.
 */
#include "widgets/signature_pad.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace tallimor {

// A message of blanks alone counts as none, so the sentence is not empty.
QString SignatureExportError::sentence() const
{
    const QString reason = QString::fromUtf8(what()).trimmed();
    return reason.isEmpty() ? QStringLiteral("Not supported here.") : reason;
}
namespace {

constexpr qreal kCornerRadius = 8;
// Closer points add nothing but weight: a resting finger or pen reports the same spot.
constexpr qreal kMinimumStep = 0.5;

QPointF midpoint(const QPointF& a, const QPointF& b) { return (a + b) / 2; }

} // namespace

SignaturePad::SignaturePad(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("signaturePad"));
    // Without this attribute Qt sends the widget no touch events for event() to follow.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(220);
}

void SignaturePad::clear()
{
    // Also drops a stroke in progress: with m_drawing and m_touchId reset, a finger or button
    // still held down adds nothing until it is pressed anew.
    m_strokes.clear();
    m_drawing = false;
    m_touchId = -1;
    update();
    Q_EMIT changed();
}

QPainterPath SignaturePad::smoothPath(const QPolygonF& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    if (points.size() < 3) {
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        return path;
    }
    // The raw points serve as control points and the midpoints as joints, so neighbouring curves
    // meet without a corner. Points (0,0), (10,0), (10,10) give a line to (5,0), a curve bent
    // towards (10,0) that ends at (10,5), and a line to (10,10).
    path.lineTo(midpoint(points[0], points[1]));
    for (qsizetype i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], midpoint(points[i], points[i + 1]));
    path.lineTo(points.last());
    return path;
}

void SignaturePad::drawStrokes(QPainter& painter, qreal scale) const
{
    painter.save();
    painter.scale(scale, scale);
    // Set after scaling, so it counts in pad coordinates: a drag that ran over the edge is cut off
    // in the export too.
    painter.setClipRect(QRectF(rect()));
    const QPen pen(Qt::black, kPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (const QPolygonF& stroke : m_strokes) {
        if (stroke.size() == 1) {
            // A tap leaves a dot: with flat ends a lone point would draw nothing, yet the
            // pad would count as signed.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(stroke.first(), kPenWidth / 2, kPenWidth / 2);
            continue;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(smoothPath(stroke));
    }
    painter.restore();
}

QImage SignaturePad::toImage(Background background) const
{
    QImage image(kExportWidth, kExportHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(background == Background::White ? QColor(Qt::white) : QColor(Qt::transparent));
    // Returns the bare background; the size test also keeps the divisions below from dividing by
    // zero.
    if (m_strokes.isEmpty() || width() <= 0 || height() <= 0)
        return image;
    // The smaller ratio fits the whole pad without distortion, and the translation centres it.
    // Were the ratios 2 across and 3 down, a pad 220 high would fill 440 of 660 pixels, with 110
    // left above and below.
    const qreal scale = std::min(kExportWidth / qreal(width()), kExportHeight / qreal(height()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((kExportWidth - width() * scale) / 2, (kExportHeight - height() * scale) / 2);
    drawStrokes(painter, scale);
    return image;
}

// No value means that nothing was drawn, while a failed encoding throws, so callers can tell the
// two apart.
std::optional<QByteArray> SignaturePad::toPng(Background background) const
{
    if (isEmpty())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !toImage(background).save(&buffer, "PNG"))
        throw SignatureExportError("This system cannot save the signature as a PNG image.");
    return bytes;
}

// The frame is inset by half a pixel so that its one-pixel line covers whole pixels instead of
// straddling two.
void SignaturePad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White whatever the theme: the signature is black ink on paper.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    QPainterPath inside;
    inside.addRoundedRect(frame, kCornerRadius, kCornerRadius);
    painter.setClipPath(inside);
    drawStrokes(painter, 1.0);
}

void SignaturePad::begin(const QPointF& at)
{
    m_strokes.append(QPolygonF{at});
    m_drawing = true;
    update();
    Q_EMIT changed();
}

void SignaturePad::extend(const QPointF& at)
{
    // Moves without an open stroke, such as those after clear(), end here.
    if (!m_drawing || m_strokes.isEmpty())
        return;
    QPolygonF& stroke = m_strokes.last();
    const QPointF step = at - stroke.last();
    // Measured from the last kept point, so slow movement still adds up: from 10.0, reports at
    // 10.2 and 10.4 are dropped and 10.6 is kept.
    if (std::hypot(step.x(), step.y()) < kMinimumStep)
        return;
    stroke.append(at);
    update();
    Q_EMIT changed();
}

void SignaturePad::end()
{
    m_drawing = false;
}

void SignaturePad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    begin(event->position());
    event->accept();
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drawing && (event->buttons() & Qt::LeftButton))
        extend(event->position());
    event->accept();
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drawing) {
        // Adds the release position before closing, or the stretch since the last move would be
        // lost.
        extend(event->position());
        end();
    }
    event->accept();
}

void SignaturePad::tabletEvent(QTabletEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        begin(event->position());
        break;
    case QEvent::TabletMove:
        extend(event->position()); // a hovering pen moves without drawing
        break;
    case QEvent::TabletRelease:
        extend(event->position());
        end();
        break;
    default:
        break;
    }
    // Accepted, so no mouse events are made from it.
    event->accept();
}

bool SignaturePad::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& point : touch->points()) {
            // One finger draws at a time: the first one pressed is followed by its id, and others
            // are ignored until it lifts. A finger already resting on the pad is not taken up
            // then, as its state is no longer Pressed.
            if (m_touchId < 0 && point.state() == QEventPoint::Pressed) {
                m_touchId = point.id();
                begin(point.position());
            } else if (point.id() == m_touchId) {
                extend(point.position());
                if (point.state() == QEventPoint::Released) {
                    end();
                    m_touchId = -1;
                }
            }
        }
        // Accepting the begin event makes Qt deliver the updates that follow, and keeps it from
        // making mouse events that would draw the stroke again.
        event->accept();
        return true;
    }
    // What was drawn so far stays; resetting the id lets the next press start a new stroke.
    case QEvent::TouchCancel:
        end();
        m_touchId = -1;
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace tallimor
