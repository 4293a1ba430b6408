#pragma once
#include <QAbstractButton>

namespace tallimor {

// A Material filter or choice chip: 32 high, radius 8, outlined when not selected, filled
// with the secondary container colour and led by a check mark when selected. It does not
// select itself: its owner decides on click (a filter chip pressed again may clear a filter).
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    explicit Chip(const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_selected = false;
    bool m_keyboardFocus = false; // the focus layer shows only for keyboard focus
};

} // namespace tallimor
