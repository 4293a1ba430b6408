#pragma once
#include <QColor>
#include <QWidget>

class QPainter;

namespace tallimor {

// The chip's shape, drawn by the widget and by list delegates alike: its size for `label`
// on the font `base`, and the chip painted into `rect`.
QSize statusChipSize(const QString& label, const QFont& base);
void paintStatusChip(QPainter& painter, const QRectF& rect, const QString& label, const QColor& color,
                     const QFont& base);

// A small fully rounded label: `color` at 14 % behind, a 1-pixel border of `color` at 50 %,
// and the label in `color`, 12 px semi-bold.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QColor color() const { return m_color; }
    void setStatus(const QString& label, const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_color;
};

} // namespace tallimor
