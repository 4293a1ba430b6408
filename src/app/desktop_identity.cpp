/*
 * Uses one id for both the desktop file name and the theme icon, so they cannot differ.
 */
#include "app/desktop_identity.h"

#include "widgets/logo.h"

#include <QApplication>
#include <QIcon>

namespace tallimor {

void applyDesktopIdentity()
{
    const QString id = QString::fromLatin1(kDesktopId);
    QGuiApplication::setDesktopFileName(id);
    QApplication::setWindowIcon(QIcon::fromTheme(id, QIcon(Logo::source())));
}

} // namespace tallimor
