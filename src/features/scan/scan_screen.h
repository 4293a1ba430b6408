#pragma once
#include "core/item_qr_payload.h"

#include <QWidget>

class QCamera;
class QCameraDevice;
class QLabel;
class QMediaCaptureSession;
class QMediaDevices;
class QStackedWidget;
class QVideoFrame;

namespace tallimor {

class CameraPreview;
class QrFrameDecoder;

// Finds an item by its QR code: shows the camera and hands back the id of the first code that
// names one, through itemScanned, once in the screen's life. The camera runs while the screen
// is shown. Without a usable camera the preview area says so, with the camera's own error.
class ScanScreen : public QWidget {
    Q_OBJECT
public:
    explicit ScanScreen(QWidget* parent = nullptr);
    ~ScanScreen() override;

    // The codes of one camera frame, in the order they were found.
    void handleDetection(const FrameCodes& codes);
    // Decodes a frame off the UI thread unless one is being decoded already; the camera's
    // frames come here.
    void scanFrame(const QVideoFrame& frame);

    bool isHandled() const { return m_handled; }
    bool isCameraAvailable() const;

Q_SIGNALS:
    // At most once: the id of the first code accepted.
    void itemScanned(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _useCamera(const QCameraDevice& device);
    void _startCamera();
    void _stopCamera();
    void _toggleTorch();
    void _switchCamera();
    void _checkCameraStillThere();
    void _showUnavailable(const QString& error);

    QMediaDevices* m_devices;
    QMediaCaptureSession* m_session;
    QCamera* m_camera;
    QrFrameDecoder* m_decoder;
    QStackedWidget* m_body;
    CameraPreview* m_preview;
    QLabel* m_unavailable;
    bool m_handled = false;
};

} // namespace tallimor
