#pragma once
#include <QFrame>

namespace tallimor {

// The card shape of the theme: flat, radius 14, thin outline-variant border. The style
// sheet draws it; content keeps 16 pixels inside the rounded edge.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
};

} // namespace tallimor
