#pragma once
#include "widgets/qr_code_image.h"

#include <QImage>
#include <QWidget>

namespace tallimor {

// A QR code of a text, 96 logical pixels square, the white quiet zone within it. Modules land on whole device pixels at every screen scale,
// so the code stays sharp enough to scan off the screen.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 96;

    explicit QrCodeView(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QrModules m_modules;
    QImage m_image; // drawn for the last device size painted
};

} // namespace tallimor
