#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <optional>
#include <stdexcept>

class QPainter;
class QPainterPath;

namespace tallimor {

// A drawing could not be turned into an image file on this system.
class SignatureExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // What the owner is told: the reason given, or "Not supported here." when there is none.
    QString sentence() const;
};

// Where a customer signs: a white pad taking strokes from the mouse, a pen (tablet events,
// so a pen never arrives as a jumpy synthesized mouse) or one finger. Strokes are drawn in
// black, 2.5 wide with flat ends, smoothed by quadratic curves through the midpoints of
// the captured points. The drawing exports to an image of a fixed size, whatever size
// the pad had on screen, so stored signatures are alike.
class SignaturePad : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kPenWidth = 2.5;
    static constexpr int kExportWidth = 900;
    static constexpr int kExportHeight = 300;

    enum class Background { White, Transparent };

    explicit SignaturePad(QWidget* parent = nullptr);

    bool isEmpty() const { return m_strokes.isEmpty(); }
    void clear();
    // The captured points of each stroke, in the pad's coordinates.
    QList<QPolygonF> strokes() const { return m_strokes; }

    // The drawing scaled to fit kExportWidth × kExportHeight, centred; what lay outside the
    // pad is cut off as it was on screen.
    QImage toImage(Background background = Background::White) const;
    // toImage() as PNG bytes; none when nothing is drawn. Throws SignatureExportError when
    // the image cannot be encoded.
    std::optional<QByteArray> toPng(Background background = Background::White) const;

    // The smooth outline of one stroke: straight to the first midpoint, a quadratic curve
    // through every inner point to the next midpoint, straight to the last point.
    static QPainterPath smoothPath(const QPolygonF& points);

    QSize sizeHint() const override { return {400, 220}; }

Q_SIGNALS:
    // A stroke was begun or extended, or the pad was cleared.
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void begin(const QPointF& at);
    void extend(const QPointF& at);
    void end();
    // Every stroke at `scale` (pen width included).
    void drawStrokes(QPainter& painter, qreal scale) const;

    QList<QPolygonF> m_strokes;
    bool m_drawing = false;
    int m_touchId = -1; // the finger that draws; others are ignored
};

} // namespace tallimor
