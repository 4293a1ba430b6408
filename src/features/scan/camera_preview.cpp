#include "features/scan/camera_preview.h"

#include <QPainter>
#include <QVideoSink>

namespace tallimor {
namespace {

constexpr qreal kAimBorder = 3.0;
constexpr qreal kAimRadius = 16.0;

// The empty square the user puts the code in; it only guides the eye, the whole picture is
// searched.
class AimingFrame : public QWidget {
public:
    explicit AimingFrame(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("scanAimingFrame"));
        setFixedSize(CameraPreview::kAimSide, CameraPreview::kAimSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, kAimBorder));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles the path: inset by half its width to keep the border inside.
        const qreal inset = kAimBorder / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                kAimRadius - inset, kAimRadius - inset);
    }
};

} // namespace

CameraPreview::CameraPreview(QWidget* parent)
    : QWidget(parent)
    , m_sink(new QVideoSink(this))
    , m_aim(new AimingFrame(this))
{
    setObjectName(QStringLiteral("scanPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The sink may be fed from the camera's own thread; the frame is kept on this one.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        m_frame = frame;
        update();
    });
}

void CameraPreview::resizeEvent(QResizeEvent* event)
{
    m_aim->move((width() - m_aim->width()) / 2, (height() - m_aim->height()) / 2);
    QWidget::resizeEvent(event);
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isValid())
        return;
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatioByExpanding;
    options.backgroundColor = Qt::black;
    painter.setClipRect(rect());
    m_frame.paint(&painter, rect(), options);
}

} // namespace tallimor
