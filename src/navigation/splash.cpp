/*
 * Builds a fixed column of logo and progress circle; the page owns both, so no pointers are kept.
 * The equal stretches above and below share the spare height, which centres the pair.
 */
#include "navigation/splash.h"

#include "widgets/circular_progress.h"
#include "widgets/logo.h"

#include <QVBoxLayout>

namespace tallimor {

Splash::Splash(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    auto* image = new RoundedImage(Logo::source(), 64, 16, this);
    image->setObjectName(QStringLiteral("splashLogo"));
    auto* progress = new CircularProgress(22, 2, this);
    progress->setObjectName(QStringLiteral("splashProgress"));

    auto* column = new QVBoxLayout(this);
    // Without default spacing, the 20 pixels are the whole gap.
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(progress, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace tallimor
