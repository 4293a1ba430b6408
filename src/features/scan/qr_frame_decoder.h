#pragma once
#include "core/item_qr_payload.h"

#include <QObject>

class QImage;
class QVideoFrame;
template <typename T>
class QFuture;
template <typename T>
class QFutureWatcher;

namespace tallimor {

// Every code found in a picture, of every format the decoder knows, in the order it reports
// them. Slow enough on a camera frame that the UI thread must not call these.
FrameCodes decodeCodes(const QImage& image);
FrameCodes decodeCodes(const QVideoFrame& frame);

// Decodes camera frames on a pool thread and reports each frame's codes on this object's
// thread. A camera delivers far more frames than can be decoded: while one frame is being
// decoded, the ones that come in are dropped.
class QrFrameDecoder : public QObject {
    Q_OBJECT
public:
    explicit QrFrameDecoder(QObject* parent = nullptr);

    // False when the frame was dropped because another is being decoded.
    bool submit(const QVideoFrame& frame);
    bool submit(const QImage& frame);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // Once per decoded frame, also when it held no code; always from the event loop, never
    // from inside submit.
    void decoded(const tallimor::FrameCodes& codes);

private:
    void track(const QFuture<FrameCodes>& decoding);
    void report();

    QFutureWatcher<FrameCodes>* m_watcher;
    bool m_busy = false;
};

} // namespace tallimor
