#include "widgets/logo.h"

// The assets resource sits in a static library: its registration has to be referenced to be
// linked in. Q_INIT_RESOURCE works outside any namespace only.
static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

namespace tallimor {

QString Logo::source()
{
    static const bool registered = [] {
        registerAssets();
        return true;
    }();
    Q_UNUSED(registered);
    return QStringLiteral(":/logo.png");
}

Logo::Logo(QWidget* parent)
    : Logo(36, 9, parent)
{
}

Logo::Logo(int size, qreal radius, QWidget* parent)
    : RoundedImage(source(), size, radius, parent)
{
    setObjectName(QStringLiteral("logo"));
    setToolTip(QStringLiteral("Tallimor"));
}

} // namespace tallimor
