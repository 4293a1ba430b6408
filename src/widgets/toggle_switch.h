#pragma once
#include <QAbstractButton>

namespace tallimor {

// The Material switch: a 52 × 32 track with a thumb that is large and on the right when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tallimor
