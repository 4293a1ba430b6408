#pragma once
#include "widgets/rounded_image.h"

namespace tallimor {

// The application's logo (the compiled-in "assets/logo.png") with rounded corners and the
// tooltip "Tallimor"; 36 × 36 with radius 9 in the navigation rail.
class Logo : public RoundedImage {
    Q_OBJECT
public:
    explicit Logo(QWidget* parent = nullptr);
    Logo(int size, qreal radius, QWidget* parent = nullptr);

    // The resource path of the logo image.
    static QString source();
};

} // namespace tallimor
