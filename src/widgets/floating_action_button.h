#pragma once
#include <QPushButton>

namespace tallimor {

// The extended floating button of a list screen ("Add item"): icon and label on the primary
// container, 56 high, radius 16, with a soft shadow. It floats over its parent's bottom-right
// corner, 16 pixels in, and follows the parent's size.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kMargin = 16;
    // Room a list leaves after its last row so the button never covers it.
    static constexpr int kReservedSpace = kHeight + 2 * kMargin;

    FloatingActionButton(const QString& iconName, const QString& text, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

} // namespace tallimor
