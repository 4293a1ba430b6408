// Every test executable runs with a QApplication on the offscreen platform and a
// temporary home, so no test touches the user's documents or configuration.
#include "support/temp_home.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tallimor::test::TempHome::installProcessHome();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
