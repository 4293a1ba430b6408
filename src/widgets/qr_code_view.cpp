#include "widgets/qr_code_view.h"

#include <QPaintEngine>
#include <QPainter>

namespace tallimor {
namespace {

// The white around the code is the quiet zone; two modules is the least a phone camera
// needs off a screen, and the side usually leaves more.
constexpr int kMinQuietModules = 2;

} // namespace

QrCodeView::QrCodeView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_modules(encodeQrCode(text))
{
    setObjectName(QStringLiteral("qrCodeView"));
    setFixedSize(kSide, kSide);
}

void QrCodeView::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_modules = encodeQrCode(text);
    m_image = {};
    update();
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int side = std::min(width(), height());
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    painter.fillRect(square, Qt::white);
    if (m_modules.isEmpty())
        return;
    // The device being painted decides the scale: the screen, or an image given to render().
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    const int deviceSide = qRound(side * ratio);
    if (m_image.width() != deviceSide)
        m_image = qrCodeImage(m_modules, deviceSide, kMinQuietModules);
    m_image.setDevicePixelRatio(ratio);
    painter.drawImage(square.topLeft(), m_image);
}

} // namespace tallimor
