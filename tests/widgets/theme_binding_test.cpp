#include "widgets/theme_binding.h"
#include "widget_test_support.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// A selectable label owns a text control as a child object: the colour's keeper must be
// told apart from it, or the colour goes to the wrong object.
TEST(ThemeBinding, ASelectableLabelKeepsTheColourItIsGiven)
{
    QLabel label(QStringLiteral("Ann Lee"));
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    ASSERT_FALSE(label.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    setForeground(&label, QColor(0x12, 0x34, 0x56));
    setForeground(&label, QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xAB, 0xCD, 0xEF));
    label.setStyleSheet(QStringLiteral("QLabel { padding: 1px; }"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xAB, 0xCD, 0xEF));
}

} // namespace
