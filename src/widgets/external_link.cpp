/*
 * Hands a URL to the desktop and tells the user when that fails.
 */
#include "widgets/external_link.h"

#include "widgets/snack_bar.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace tallimor {

bool openExternalUrl(QWidget* context, const QString& url)
{
    // Becomes null if the widget is destroyed while openUrl() runs, so the check below never
    // touches a dead pointer.
    const QPointer<QWidget> guard(context);
    if (QDesktopServices::openUrl(QUrl(url)))
        return true;
    if (guard && guard->isVisible()) {
        hideCurrentSnack(guard);
        showSnack(guard, QStringLiteral("Could not open ") + url);
    }
    return false;
}

} // namespace tallimor
