#pragma once
#include <QWidget>

namespace tallimor {

// The page of "/splash", shown while the session is being restored: the logo (64 × 64,
// radius 16), a 20-pixel gap and a small spinning progress circle, centred. No text, no
// controls.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);
};

} // namespace tallimor
