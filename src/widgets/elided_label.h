#pragma once
#include <QWidget>

namespace tallimor {

// One line of text that never forces its parent wider: when the width runs short it first
// shrinks its font (down to a floor, if one is set), then ends with an ellipsis.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);
    // Smallest pixel size the font may shrink to before eliding; 0 (the default) never shrinks.
    void setMinimumPixelSize(int pixelSize);
    // The text as it is drawn at the current width.
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont() const;

    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_minimumPixelSize = 0;
};

} // namespace tallimor
