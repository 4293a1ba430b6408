#include "features/scan/qr_frame_decoder.h"

#include "providers/pool_task.h"

#include <QFutureWatcher>
#include <QImage>
#include <QVideoFrame>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <optional>

namespace tallimor {
namespace {

FrameCodes readCodes(const ZXing::ImageView& view)
{
    ZXing::DecodeHints hints;
    // A code that is found but cannot be read is reported too, as a code without text.
    hints.setReturnErrors(true);
    FrameCodes codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            codes.append(QString::fromStdString(result.text()));
        else
            codes.append(std::nullopt);
    }
    return codes;
}

// The luminance of a mapped frame read in place, for the formats that store it as bytes of
// their own; cameras mostly deliver those, and converting the whole frame would cost more
// than decoding it.
std::optional<ZXing::ImageView> lumaView(const QVideoFrame& mapped)
{
    const uchar* plane = mapped.bits(0);
    const int width = mapped.width();
    const int height = mapped.height();
    const int stride = mapped.bytesPerLine(0);
    switch (mapped.pixelFormat()) {
    case QVideoFrameFormat::Format_Y8:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
        return ZXing::ImageView(plane, width, height, ZXing::ImageFormat::Lum, stride);
    case QVideoFrameFormat::Format_YUYV:
        return ZXing::ImageView(plane, width, height, ZXing::ImageFormat::Lum, stride, 2);
    case QVideoFrameFormat::Format_UYVY:
        return ZXing::ImageView(plane + 1, width, height, ZXing::ImageFormat::Lum, stride, 2);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // 16-bit samples: the high byte is luminance enough for black and white.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return ZXing::ImageView(plane + 1, width, height, ZXing::ImageFormat::Lum, stride, 2);
#endif
    default:
        return std::nullopt;
    }
}

} // namespace

FrameCodes decodeCodes(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return readCodes(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                      ZXing::ImageFormat::Lum, int(grey.bytesPerLine())));
}

FrameCodes decodeCodes(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return {};
    QVideoFrame mapped(frame);
    if (mapped.map(QVideoFrame::ReadOnly)) {
        std::optional<FrameCodes> codes;
        if (const std::optional<ZXing::ImageView> view = lumaView(mapped))
            codes = readCodes(*view);
        mapped.unmap();
        if (codes)
            return *codes;
    }
    return decodeCodes(frame.toImage());
}

QrFrameDecoder::QrFrameDecoder(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFutureWatcher<FrameCodes>(this))
{
    setObjectName(QStringLiteral("qrFrameDecoder"));
    // The watcher reports through the event loop even for a frame decoded at once, and dies
    // with this object; a decoding still running then finishes unheard.
    connect(m_watcher, &QFutureWatcher<FrameCodes>::finished, this, &QrFrameDecoder::report);
}

bool QrFrameDecoder::submit(const QVideoFrame& frame)
{
    if (m_busy)
        return false;
    track(runOnPool([frame] { return decodeCodes(frame); }));
    return true;
}

bool QrFrameDecoder::submit(const QImage& frame)
{
    if (m_busy)
        return false;
    track(runOnPool([frame] { return decodeCodes(frame); }));
    return true;
}

void QrFrameDecoder::track(const QFuture<FrameCodes>& decoding)
{
    m_busy = true;
    m_watcher->setFuture(decoding);
}

void QrFrameDecoder::report()
{
    m_busy = false;
    // A frame whose decoding failed counts as one without codes; the next will do.
    const QFuture<FrameCodes> done = m_watcher->future();
    Q_EMIT decoded(done.resultCount() > 0 ? done.result() : FrameCodes());
}

} // namespace tallimor
