#pragma once
#include <QPixmap>
#include <QWidget>

namespace tallimor {

// `source` scaled smoothly to size × size logical pixels with its corners rounded to
// `radius`, drawn for the given device pixel ratio. A missing image gives a transparent one.
QPixmap roundedPixmap(const QString& source, int size, qreal radius, qreal devicePixelRatio = 1.0);

// An image resource shown at a fixed square size with rounded corners (the logo of the rail,
// the splash screen, the login screen and the dashboard's title bar).
class RoundedImage : public QWidget {
    Q_OBJECT
public:
    RoundedImage(const QString& source, int size, qreal radius, QWidget* parent = nullptr);

    int imageSize() const { return m_size; }
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_source;
    int m_size;
    qreal m_radius;
    QPixmap m_cache;
};

} // namespace tallimor
