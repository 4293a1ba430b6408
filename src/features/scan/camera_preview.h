#pragma once
#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

namespace tallimor {

// The camera's picture filling the widget by cropping, with the square aiming frame centred
// over it. Painted here rather than by a video widget, whose native window would hide the
// aiming frame.
class CameraPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAimSide = 220;

    explicit CameraPreview(QWidget* parent = nullptr);

    // Where the capture session sends the frames.
    QVideoSink* videoSink() const { return m_sink; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVideoSink* m_sink;
    QWidget* m_aim;
    QVideoFrame m_frame;
};

} // namespace tallimor
