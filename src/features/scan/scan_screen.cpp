/*
 * Shows the camera picture and reports the first item code found in it. Frames reach the preview's
 * sink, which feeds both the painting and scanFrame; the decoder answers later through
 * handleDetection, which emits itemScanned once and then closes the scan for good. The camera runs
 * only while the screen is shown and a device is usable. Which page of the stack is current
 * records that usability, so the camera methods switch the page before they start anything.
 */
#include "features/scan/scan_screen.h"

#include "features/scan/camera_preview.h"
#include "features/scan/qr_frame_decoder.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QCamera>
#include <QCameraDevice>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoSink>

namespace tallimor {
namespace {

// The back camera when there is one: it is the one that faces the item.
QCameraDevice preferredCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    }
    // May be a null device when the machine has no camera; _useCamera handles that case.
    return QMediaDevices::defaultVideoInput();
}

} // namespace

ScanScreen::ScanScreen(QWidget* parent)
    : QWidget(parent)
    , m_devices(new QMediaDevices(this))
    , m_session(new QMediaCaptureSession(this))
    , m_camera(new QCamera(this))
    , m_decoder(new QrFrameDecoder(this))
    , m_body(new QStackedWidget(this))
    , m_preview(new CameraPreview(m_body))
    , m_unavailable(makeLabel({}, m_body))
{
    setObjectName(QStringLiteral("scanScreen"));
    auto* bar = new AppBar(QStringLiteral("Scan item QR"), this);
    QToolButton* torch = bar->addIconAction(QStringLiteral("flash_on"), {}, QStringLiteral("scanTorch"));
    QToolButton* switchCamera = bar->addIconAction(QStringLiteral("switch_camera"), {}, QStringLiteral("scanSwitchCamera"));

    m_body->setObjectName(QStringLiteral("scanBody"));
    m_unavailable->setObjectName(QStringLiteral("scanUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setMargin(24);
    m_unavailable->setFont(textFont(TextRole::BodyLarge));
    m_body->addWidget(m_preview);
    m_body->addWidget(m_unavailable);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    // The session writes into the preview's own sink, so painting and decoding work from the same
    // frames.
    m_session->setVideoSink(m_preview->videoSink());
    connect(m_preview->videoSink(), &QVideoSink::videoFrameChanged, this, &ScanScreen::scanFrame);
    connect(m_decoder, &QrFrameDecoder::decoded, this, &ScanScreen::handleDetection);
    connect(torch, &QToolButton::clicked, this, &ScanScreen::_toggleTorch);
    connect(switchCamera, &QToolButton::clicked, this, &ScanScreen::_switchCamera);
    connect(m_devices, &QMediaDevices::videoInputsChanged, this, &ScanScreen::_checkCameraStillThere);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& error) {
        _showUnavailable(error);
    });
    bindToTheme(this, [this] { setForeground(m_unavailable, scheme().onSurface); });

    // Comes last because it may switch to the unavailable page, which needs the label and stack
    // set up. The screen is still hidden, so the camera itself starts in showEvent.
    _useCamera(preferredCamera());
}

ScanScreen::~ScanScreen()
{
    // Frames still on their way must not reach a half-destroyed screen.
    m_session->setVideoSink(nullptr);
    _stopCamera();
}

// The visible page is the only record of availability; there is no separate flag to keep in step.
bool ScanScreen::isCameraAvailable() const
{
    return m_body->currentWidget() == m_preview;
}

void ScanScreen::handleDetection(const FrameCodes& codes)
{
    if (m_handled)
        return;
    const std::optional<QString> id = itemIdFromFrame(codes);
    if (!id)
        return;
    // Set before the signal, so a slot that leads back here, or a frame still being decoded,
    // cannot report a second item. It is never reset: another scan takes a new screen.
    m_handled = true;
    Q_EMIT itemScanned(*id);
}

void ScanScreen::scanFrame(const QVideoFrame& frame)
{
    // The result of submit is ignored on purpose: a frame dropped while the decoder is busy is
    // soon followed by another.
    if (!m_handled)
        m_decoder->submit(frame);
}

void ScanScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _startCamera();
}

void ScanScreen::hideEvent(QHideEvent* event)
{
    _stopCamera();
    QWidget::hideEvent(event);
}

void ScanScreen::_useCamera(const QCameraDevice& device)
{
    if (device.isNull()) {
        // Without a device the camera still says why it cannot run.
        m_session->setCamera(m_camera);
        const QString error = m_camera->errorString();
        _showUnavailable(error.isEmpty() ? QStringLiteral("No camera detected") : error);
        return;
    }
    m_camera->setCameraDevice(device);
    m_session->setCamera(m_camera);
    // Must precede _startCamera, which refuses to start while the unavailable page is current.
    // While the screen is hidden, starting is left to showEvent.
    m_body->setCurrentWidget(m_preview);
    if (isVisible())
        _startCamera();
}

void ScanScreen::_startCamera()
{
    if (isCameraAvailable() && !m_camera->isActive())
        m_camera->start();
}

void ScanScreen::_stopCamera()
{
    if (m_camera->isActive())
        m_camera->stop();
}

void ScanScreen::_toggleTorch()
{
    const QCamera::TorchMode next = m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn;
    // A camera without a torch, or without this mode, leaves the button without effect.
    if (isCameraAvailable() && m_camera->isTorchModeSupported(next))
        m_camera->setTorchMode(next);
}

void ScanScreen::_switchCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return;
    // The next camera after the one in use; from the unavailable view, any camera that has
    // appeared since.
    const qsizetype current = cameras.indexOf(m_camera->cameraDevice());
    // With three cameras and the last in use, (2 + 1) % 3 wraps to 0. A camera that is no longer
    // listed has index -1, which also gives 0, the first one.
    const QCameraDevice next = cameras[(current + 1) % cameras.size()];
    // With a single working camera the next is the same one, and restarting it would only
    // interrupt the picture. From the unavailable page the same device is tried again.
    if (next == m_camera->cameraDevice() && isCameraAvailable())
        return;
    _stopCamera();
    _useCamera(next);
}

void ScanScreen::_checkCameraStillThere()
{
    // The signal tells of any change in the list, so plugging in another camera, or losing one not
    // in use, must leave the picture alone.
    if (!isCameraAvailable() || QMediaDevices::videoInputs().contains(m_camera->cameraDevice()))
        return;
    _stopCamera();
    const QString error = m_camera->errorString();
    _showUnavailable(error.isEmpty() ? QStringLiteral("The camera was disconnected.") : error);
}

void ScanScreen::_showUnavailable(const QString& error)
{
    // Callers may have stopped the camera already; a second stop does nothing, as _stopCamera
    // tests for an active camera first.
    _stopCamera();
    m_unavailable->setText(QStringLiteral("Camera unavailable on this device.\n") + error);
    m_body->setCurrentWidget(m_unavailable);
}

} // namespace tallimor
