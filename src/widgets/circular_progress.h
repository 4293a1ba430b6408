#pragma once
#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tallimor {

// A small indeterminate circular progress indicator: an arc that grows, shrinks and turns
// while the widget is shown (the splash screen uses 22 × 22 with a stroke of 2).
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(int diameter = 22, qreal strokeWidth = 2.0, QWidget* parent = nullptr);

    void setDiameter(int diameter);
    void setStrokeWidth(qreal strokeWidth);
    qreal strokeWidth() const { return m_strokeWidth; }
    // Without a colour set, the theme's primary colour.
    void setColor(const QColor& color);
    bool isAnimating() const;

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    qreal m_strokeWidth;
    QColor m_color;
    QVariantAnimation* m_animation;
};

} // namespace tallimor
