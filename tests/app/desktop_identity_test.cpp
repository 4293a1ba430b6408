// The window's ties to the desktop: the desktop file name (the Wayland app id) and the icon,
// which every window of the program carries, also when run from the build folder where no
// icon theme holds it.
#include "app/desktop_identity.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tallimor;

TEST(DesktopIdentity, TiesEveryWindowToTheDesktopFileAndItsIcon)
{
    applyDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("app.tallimor.Tallimor"));
    QWidget window;
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    EXPECT_EQ(icon.cacheKey(), QApplication::windowIcon().cacheKey());
}
