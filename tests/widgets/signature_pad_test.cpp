// The signature pad driven by mouse, pen and finger, and the image it exports.
#include "widgets/signature_pad.h"
#include "widget_test_support.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace tallimor;

namespace {

// The three kinds of pointer reach a widget as different Qt event classes, so each needs its own
// way of sending.
enum class Input { Mouse, Pen, Finger };

const char* nameOf(Input input)
{
    switch (input) {
    case Input::Mouse: return "mouse";
    case Input::Pen: return "pen";
    case Input::Finger: return "finger";
    }
    // Reached just for a value outside the enum; running off the end of a non-void function would
    // be undefined behaviour.
    return "?";
}

// Static, because the tablet events hold a pointer to the device and must find it alive whenever
// they are handled.
const QPointingDevice* penDevice()
{
    static const QPointingDevice pen(QStringLiteral("test pen"), 4242, QInputDevice::DeviceType::Stylus,
                                     QPointingDevice::PointerType::Pen,
                                     QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    return &pen;
}

// Created on first use and then shared, so the press, moves and release of a finger all come from
// one device.
QPointingDevice* touchScreen()
{
    static QPointingDevice* screen = QTest::createTouchDevice();
    return screen;
}

void sendMouse(SignaturePad* pad, QEvent::Type type, const QPointF& at, Qt::MouseButtons held)
{
    // A move is caused by no button; the buttons that are down during it travel separately in
    // `held`. A release carries the left button as its cause but an empty `held`, since the button
    // is already up.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, pad->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers before it returns, which is why an event on the stack will do.
    QApplication::sendEvent(pad, &event);
}

void sendPen(SignaturePad* pad, QEvent::Type type, const QPointF& at, qreal pressure, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    // The five zeros are both tilts, tangential pressure, rotation and z; pressure and buttons are
    // what these tests vary.
    QTabletEvent event(type, penDevice(), at, pad->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                       held);
    QApplication::sendEvent(pad, &event);
}

// One stroke through `points` with `input`, as a user draws it.
void draw(SignaturePad* pad, Input input, const QList<QPointF>& points)
{
    // `points` must not be empty. With a single point mid(1) is empty, so the press is followed
    // directly by the release: a tap.
    const QPointF first = points.first();
    const QPointF last = points.last();
    switch (input) {
    case Input::Mouse:
        sendMouse(pad, QEvent::MouseButtonPress, first, Qt::LeftButton);
        for (const QPointF& point : points.mid(1))
            sendMouse(pad, QEvent::MouseMove, point, Qt::LeftButton);
        sendMouse(pad, QEvent::MouseButtonRelease, last, Qt::NoButton);
        break;
    case Input::Pen:
        sendPen(pad, QEvent::TabletPress, first, 0.6, Qt::LeftButton);
        for (const QPointF& point : points.mid(1))
            sendPen(pad, QEvent::TabletMove, point, 0.6, Qt::LeftButton);
        sendPen(pad, QEvent::TabletRelease, last, 0, Qt::NoButton);
        break;
    case Input::Finger:
        // The temporary touch sequence sends its event when it is destroyed at the end of the
        // statement, so each statement is one event. Positions are rounded to whole pixels here,
        // unlike those of mouse and pen.
        QTest::touchEvent(pad, touchScreen()).press(0, first.toPoint(), pad);
        for (const QPointF& point : points.mid(1))
            QTest::touchEvent(pad, touchScreen()).move(0, point.toPoint(), pad);
        QTest::touchEvent(pad, touchScreen()).release(0, last.toPoint(), pad);
        break;
    }
}

// `count` points evenly along the line from `a` to `b`, both ends included.
QList<QPointF> line(QPointF a, QPointF b, int count = 24)
{
    QList<QPointF> points;
    // `count` must be at least 2, or the divisor is zero. The cast keeps the fraction from being
    // cut to an integer: with 24 points the last is 23/23, exactly `b`.
    for (int i = 0; i < count; ++i)
        points << a + (b - a) * (qreal(i) / (count - 1));
    return points;
}

// A gentle arc: a quarter of an ellipse around `centre`.
QList<QPointF> arc(QPointF centre, qreal rx, qreal ry, int count = 30)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // The angle runs from 90 to 180 degrees, and y is negated because widget coordinates grow
        // downwards. Around (300,180) with radii 200 and 120 the arc goes from (300,60) at the top
        // to (100,180) at the left.
        const qreal angle = M_PI * (0.5 + 0.5 * i / (count - 1));
        points << centre + QPointF(rx * std::cos(angle), -ry * std::sin(angle));
    }
    return points;
}

qreal distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const qreal length2 = QPointF::dotProduct(ab, ab);
    // `t` is where the foot of the perpendicular falls along the segment, held between its ends.
    // For (13,4) against (0,0)-(10,0) it is 1.3, cut to 1, so the distance is taken from (10,0):
    // 5. A segment of no length uses `a`.
    const qreal t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

qreal distanceToStrokes(const QPointF& p, const QList<QList<QPointF>>& strokes)
{
    // Stays this large when there are no strokes, so all ink would then count as stray.
    qreal best = 1e9;
    for (const QList<QPointF>& stroke : strokes) {
        // A lone point has no segment, and the loop below starts at the second point, so a dot is
        // measured here.
        if (stroke.size() == 1)
            best = std::min(best, std::hypot(p.x() - stroke[0].x(), p.y() - stroke[0].y()));
        for (qsizetype i = 1; i < stroke.size(); ++i)
            best = std::min(best, distanceToSegment(p, stroke[i - 1], stroke[i]));
    }
    return best;
}

bool isInk(const QImage& image, int x, int y, SignaturePad::Background background)
{
    const QColor pixel = image.pixelColor(x, y);
    // Even the faintest anti-aliased edge counts: any colour but pure white on the white ground,
    // any alpha above zero on the transparent one.
    return background == SignaturePad::Background::White ? pixel.rgb() != QColor(Qt::white).rgb() : pixel.alpha() > 0;
}

QList<QPoint> inkOf(const QImage& image, SignaturePad::Background background)
{
    QList<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image, x, y, background))
                ink << QPoint(x, y);
    return ink;
}

bool inkNear(const QImage& image, const QPointF& at, int radius, SignaturePad::Background background)
{
    // Searches a square, not a circle: radius 3 looks at 7 by 7 pixels. Those outside the image
    // are skipped, so a point near the edge needs no special care.
    for (int y = int(at.y()) - radius; y <= int(at.y()) + radius; ++y)
        for (int x = int(at.x()) - radius; x <= int(at.x()) + radius; ++x)
            if (image.rect().contains(x, y) && isInk(image, x, y, background))
                return true;
    return false;
}

class SignaturePadTest : public ::testing::Test {
protected:
    // The window owns the pad. The fixed size matters, because expected export positions are
    // worked out from it.
    SignaturePad* padOf(QSize size)
    {
        auto* pad = new SignaturePad(window.get());
        pad->setFixedSize(size);
        pad->move(10, 10);
        pad->show();
        QCoreApplication::processEvents();
        return pad;
    }

    std::unique_ptr<QWidget> window = test::themedWindow(1000, 700);
};

// The exported PNG has the fixed size; ink lies where the strokes went, scaled and
// centred as the pad's area maps into the image, and nowhere else.
TEST_F(SignaturePadTest, StrokesFromEveryInputExportToAPngWithInkOnlyAlongThem)
{
    const struct Case {
        const char* name;
        Input input;
        QSize padSize;
        QList<QList<QPointF>> strokes;
        SignaturePad::Background background;
    } cases[] = {
        {"a line and an arc on a 3:1 pad", Input::Mouse, {600, 200},
         {line({60, 100}, {540, 100}), arc({300, 180}, 200, 120)}, SignaturePad::Background::White},
        {"the same with a pen", Input::Pen, {600, 200},
         {line({60, 100}, {540, 100}), arc({300, 180}, 200, 120)}, SignaturePad::Background::Transparent},
        {"a diagonal with a finger", Input::Finger, {600, 200}, {line({40, 30}, {560, 170})},
         SignaturePad::Background::White},
        // Narrower than the image: scaled by the height and centred across.
        {"a narrow pad", Input::Mouse, {300, 200}, {line({20, 20}, {280, 180}), line({20, 180}, {280, 20})},
         SignaturePad::Background::Transparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignaturePad* pad = padOf(c.padSize);
        for (const QList<QPointF>& stroke : c.strokes)
            draw(pad, c.input, stroke);
        ASSERT_EQ(pad->strokes().size(), c.strokes.size()) << nameOf(c.input);
        EXPECT_FALSE(pad->isEmpty());

        const std::optional<QByteArray> png = pad->toPng(c.background);
        ASSERT_TRUE(png.has_value());
        ASSERT_TRUE(png->startsWith("\x89PNG"));
        // One known pixel format, so that alpha can be read in the same way whatever the PNG was
        // decoded to.
        const QImage image = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(SignaturePad::kExportWidth, SignaturePad::kExportHeight));

        // The smaller ratio fits the whole pad into the image. Were the image 900 by 300, a 300 by
        // 200 pad would scale by min(3, 1.5) = 1.5 to 450 across, leaving an offset of 225 on the
        // left.
        const qreal scale = std::min(qreal(image.width()) / c.padSize.width(), qreal(image.height()) / c.padSize.height());
        const QPointF offset((image.width() - c.padSize.width() * scale) / 2, (image.height() - c.padSize.height() * scale) / 2);
        QList<QList<QPointF>> mapped;
        for (const QList<QPointF>& stroke : c.strokes) {
            QList<QPointF> points;
            for (const QPointF& point : stroke)
                points << offset + point * scale;
            mapped << points;
        }
        // Every stroke left ink along its whole length…
        for (const QList<QPointF>& stroke : mapped)
            for (const QPointF& point : stroke)
                EXPECT_TRUE(inkNear(image, point, 3, c.background)) << point.x() << "," << point.y();
        // …and nothing lies far from a stroke (half the scaled pen and a pixel of
        // anti-aliasing, with room for a finger's whole-pixel positions).
        const QList<QPoint> ink = inkOf(image, c.background);
        ASSERT_FALSE(ink.isEmpty());
        int strays = 0;
        for (const QPoint& pixel : ink)
            strays += distanceToStrokes(QPointF(pixel) + QPointF(0.5, 0.5), mapped) > 5.0 ? 1 : 0;
        EXPECT_EQ(strays, 0);
        // The background is the one asked for.
        const QColor corner = image.pixelColor(0, 0);
        if (c.background == SignaturePad::Background::White)
            EXPECT_EQ(corner.rgba(), QColor(Qt::white).rgba());
        else
            EXPECT_EQ(corner.alpha(), 0);
        // Each pad is placed at the same spot in the shared window, so the old one goes before the
        // next case adds its own.
        delete pad;
    }
}

// Three points make a V; the smoothed stroke rounds its corner through the midpoints
// instead of reaching the middle point.
TEST_F(SignaturePadTest, StrokesAreSmoothedThroughTheMidpoints)
{
    SignaturePad* pad = padOf({600, 200});
    draw(pad, Input::Mouse, {{100, 20}, {200, 180}, {300, 20}});
    const QImage image = pad->toImage();
    // The pad and the image are taken to have the same shape, so there is no offset to add:
    // (200,140) lands on (300,210).
    const qreal scale = 1.5;
    // The curve from (150,100) bending towards (200,180) to (250,100) is lowest at y 140.
    EXPECT_TRUE(inkNear(image, QPointF(200, 140) * scale, 3, SignaturePad::Background::White));
    // The corner would be at (300,270) and the search reaches up to y 250, while the curve's
    // lowest point is at 210, well clear of it.
    EXPECT_FALSE(inkNear(image, QPointF(200, 180) * scale, 20, SignaturePad::Background::White))
        << "a straight polyline would reach the corner";
    EXPECT_TRUE(inkNear(image, QPointF(100, 20) * scale, 3, SignaturePad::Background::White));
    EXPECT_TRUE(inkNear(image, QPointF(300, 20) * scale, 3, SignaturePad::Background::White));
}

TEST_F(SignaturePadTest, ClearEmptiesThePadAndAnEmptyPadExportsNothing)
{
    SignaturePad* pad = padOf({600, 200});
    QSignalSpy changes(pad, &SignaturePad::changed);
    EXPECT_TRUE(pad->isEmpty());
    EXPECT_FALSE(pad->toPng().has_value());

    draw(pad, Input::Mouse, line({50, 50}, {400, 120}));
    EXPECT_FALSE(pad->isEmpty());
    EXPECT_GT(changes.count(), 0);
    pad->clear();
    EXPECT_TRUE(pad->isEmpty());
    EXPECT_FALSE(pad->toPng().has_value());
    EXPECT_TRUE(inkOf(pad->toImage(), SignaturePad::Background::White).isEmpty());

    // A tap is a dot: it counts, and it shows.
    draw(pad, Input::Mouse, {{300, 100}});
    EXPECT_FALSE(pad->isEmpty());
    EXPECT_TRUE(inkNear(pad->toImage(), QPointF(450, 150), 2, SignaturePad::Background::White));
}

// What must not draw: a pen hovering, a right-button drag, a second finger.
TEST_F(SignaturePadTest, OnlyAPressedPenTheLeftButtonAndTheFirstFingerDraw)
{
    SignaturePad* pad = padOf({600, 200});
    // Moves with no pressure and no button held, as a pen sends while it is above the surface.
    for (const QPointF& point : line({50, 50}, {500, 50}))
        sendPen(pad, QEvent::TabletMove, point, 0, Qt::NoButton);
    EXPECT_TRUE(pad->isEmpty()) << "hovering";

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 80), pad->mapToGlobal(QPointF(50, 80)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &press);
    // The move goes through the left-button helper's path but reports the right button as held, so
    // a pad that starts on any drag would be caught.
    sendMouse(pad, QEvent::MouseMove, QPointF(300, 80), Qt::RightButton);
    EXPECT_TRUE(pad->isEmpty()) << "right button";

    QTest::touchEvent(pad, touchScreen()).press(0, QPoint(50, 150), pad);
    // Both fingers change in a single event here: finger 0 moves while finger 1 lands. The pad has
    // to tell them apart by id, not by the order they come in.
    QTest::touchEvent(pad, touchScreen()).move(0, QPoint(200, 150), pad).press(1, QPoint(400, 30), pad);
    QTest::touchEvent(pad, touchScreen()).move(0, QPoint(300, 150), pad).move(1, QPoint(500, 30), pad);
    QTest::touchEvent(pad, touchScreen()).release(0, QPoint(300, 150), pad).release(1, QPoint(500, 30), pad);
    ASSERT_EQ(pad->strokes().size(), 1);
    // The fingers keep to y 150 and y 30, so a point taken from the second one stands out even if
    // it were joined to the first stroke.
    for (const QPointF& point : pad->strokes().first())
        EXPECT_EQ(point.y(), 150) << "the second finger drew";
    EXPECT_EQ(pad->strokes().first().last(), QPointF(300, 150));
}

// A platform that cannot export gives no reason at times; the owner is still told something.
TEST(SignaturePad, AnExportFailureSaysWhyOrThatItIsNotSupported)
{
    EXPECT_EQ(SignatureExportError("").sentence(), QStringLiteral("Not supported here."));
    // A reason of nothing but spaces counts as no reason.
    EXPECT_EQ(SignatureExportError("  ").sentence(), QStringLiteral("Not supported here."));
    EXPECT_EQ(SignatureExportError("No PNG writer.").sentence(), QStringLiteral("No PNG writer."));
}

} // namespace
