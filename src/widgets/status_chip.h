#pragma once
#include "widgets/color_role.h"

#include <QColor>
#include <QWidget>
#include <variant>

class QFontMetrics;
class QPainter;

namespace tallimor {

struct ChipColors;

// The chip's shape, drawn by the widget and by list delegates alike: its font on `base`,
// its size for `label`, and the chip painted into `rect`.
QFont statusChipFont(const QFont& base);
QSize statusChipSize(const QString& label, const QFontMetrics& chipMetrics);
QSize statusChipSize(const QString& label, const QFont& base);
void paintStatusChip(QPainter& painter, const QRectF& rect, const QString& label, const ChipColors& colors,
                     const QFont& chipFont);

// A small fully rounded label: its colour at 14 % behind, a 1-pixel border of the colour at
// 50 %, and the label in the colour, 12 px semi-bold. The colour, given or by role, follows
// the theme: in dark mode a lighter tone of its hue, so the label reads on the tint.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(const QString& label, const QColor& color, QWidget* parent = nullptr);
    StatusChip(const QString& label, ColorRole role, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // The colour the label is drawn in under the theme in force.
    QColor color() const;
    void setStatus(const QString& label, const QColor& color);
    void setStatus(const QString& label, ColorRole role);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChipColors colors() const;

    QString m_label;
    std::variant<QColor, ColorRole> m_color;
};

} // namespace tallimor
