/*
 * Builds each small display widget (amounts, chips, metric and section cards, empty states,
 * history rows) in a themed test window, then reads back its text, palette, geometry or grabbed
 * pixels. Expected tints are computed by blend and compared through expectNear, while solid
 * colours are looked up exactly. Theme colours are asked of scheme() at the moment of the check,
 * so they belong to the theme then in force. Each test makes its window first because the widgets
 * are parented to it, and the last test switches the application-wide theme and has to put it
 * back.
 */
#include "core/money.h"
#include "widgets/empty_state.h"
#include "widgets/history_row.h"
#include "widgets/metric_card.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widget_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// `over` laid on `under` at `opacity`, as the screen shows it.
QColor blend(const QColor& over, const QColor& under, qreal opacity)
{
    // Each channel moves from `under` towards `over` by the share `opacity`. For #2E7D32 on white
    // at 0.14, red is 255 - 209 * 0.14, about 226, and the whole colour is about (226, 237, 226).
    return QColor::fromRgbF(under.redF() + (over.redF() - under.redF()) * opacity,
                            under.greenF() + (over.greenF() - under.greenF()) * opacity,
                            under.blueF() + (over.blueF() - under.blueF()) * opacity);
}

// Channels are compared one by one and the tolerance is inclusive; the default of 2 absorbs
// rounding in blending. Alpha is not compared.
void expectNear(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    EXPECT_LE(std::abs(actual.red() - expected.red()), tolerance) << actual.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_LE(std::abs(actual.green() - expected.green()), tolerance) << actual.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), tolerance) << actual.name().toStdString() << " vs " << expected.name().toStdString();
}

} // namespace

TEST(MoneyText, ShowsMoneyFormatAndFollowsNewAmounts)
{
    const auto window = test::themedWindow();
    // Declared after the window, so it is destroyed first and leaves the window's children; in the
    // other order the window would delete an object on the stack.
    MoneyText text(123456, window.get());
    EXPECT_EQ(text.text(), QStringLiteral("USD1,234.56"));
    // The literal above pins the format itself. These amounts only have to agree with
    // Money::format: zero, less than one unit below zero, a larger negative and 1,000,000.00.
    for (const qint64 cents : {0LL, -1LL, -1500LL, 100000000LL}) {
        text.setCents(cents);
        EXPECT_EQ(text.text(), Money::format(cents));
    }
}

TEST(MoneyText, DigitsTakeEqualWidthSoColumnsLineUp)
{
    const auto window = test::themedWindow();
    QFont proportional(QStringLiteral("DejaVu Serif"));
    proportional.setPixelSize(16);
    MoneyText ones(111111, window.get());
    MoneyText eights(888888, window.get());
    // The font is replaced after construction, so equal digit widths must also hold for a font set
    // from outside.
    for (MoneyText* text : {&ones, &eights})
        text->setFont(proportional);
    // Both amounts have the same number of digits and the same separators, so a difference in
    // width could only come from the digits.
    EXPECT_EQ(ones.sizeHint().width(), eights.sizeHint().width());
}

TEST(MoneyText, DrawsInTheGivenColour)
{
    const auto window = test::themedWindow();
    MoneyText text(888888, window.get());
    // Small text may consist of nothing but blended edge pixels. Strokes at 40 px bold are thick
    // enough to hold the exact colour inside.
    QFont big = text.font();
    big.setPixelSize(40);
    big.setBold(true);
    text.setFont(big);
    text.setColor(QColor(0xC6, 0x28, 0x28));
    text.resize(text.sizeHint());
    const QImage image = text.grab().toImage();
    bool found = false;
    for (int x = 0; x < image.width() && !found; ++x)
        for (int y = 0; y < image.height() && !found; ++y)
            found = image.pixelColor(x, y) == QColor(0xC6, 0x28, 0x28);
    EXPECT_TRUE(found);
}

TEST(StatusChip, TintsBackgroundAt14PercentAndBorderAt50)
{
    const auto window = test::themedWindow();
    // The chip's tint is translucent, so its pixels depend on what lies beneath. An opaque white
    // ground makes the expected blend known.
    auto* backdrop = new QWidget(window.get());
    backdrop->setAutoFillBackground(true);
    QPalette white = backdrop->palette();
    white.setColor(QPalette::Window, Qt::white);
    backdrop->setPalette(white);
    const QColor green(0x2E, 0x7D, 0x32);
    auto* chip = new StatusChip(QStringLiteral("Available"), green, backdrop);
    chip->resize(chip->sizeHint());
    // The chip sits at the backdrop's origin, so with equal sizes the image's coordinates are the
    // chip's own.
    backdrop->resize(chip->size());
    backdrop->show();

    const QImage image = backdrop->grab().toImage();
    const int middle = chip->height() / 2;
    // Inside the rounded end, left of the text: the tint. On the straight top edge: the border.
    expectNear(image.pixelColor(5, middle), blend(green, Qt::white, 0.14));
    // The expected border is about (151, 190, 153). Even with the wider tolerance of 12 it stays
    // far from the tint's (226, 237, 226), so a missing border fails.
    expectNear(image.pixelColor(chip->width() / 2, 0), blend(green, Qt::white, 0.5), 12);
    EXPECT_EQ(chip->label(), QStringLiteral("Available"));
}

TEST(MetricCard, TapsOnlyWhenGivenAnAction)
{
    const auto window = test::themedWindow();
    int taps = 0;
    auto* inert = new MetricCard(QStringLiteral("Available"), QStringLiteral("2"), QStringLiteral("check_circle"),
                                 QColor(0x2E, 0x7D, 0x32), window.get());
    auto* tappable = new MetricCard(QStringLiteral("Total items"), QStringLiteral("6"), QStringLiteral("inventory_2"),
                                    QColor(), window.get());
    tappable->setOnTap([&] { ++taps; });
    inert->resize(200, 90);
    tappable->resize(200, 90);
    inert->show();
    tappable->show();

    // The inert card is clicked while the count is still 0. The other card then has to raise it by
    // exactly one for the mouse and one for the Return key.
    QTest::mouseClick(inert, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(tappable, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
    tappable->setFocus();
    QTest::keyClick(tappable, Qt::Key_Return);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(inert->isTappable());
    EXPECT_EQ(tappable->value(), QStringLiteral("6"));
}

TEST(MetricCard, ValueTakesTheColourOrPrimary)
{
    const auto window = test::themedWindow();
    MetricCard coloured(QStringLiteral("Overdue"), QStringLiteral("8"), QStringLiteral("warning"), QColor(0xC6, 0x28, 0x28),
                        window.get());
    // An invalid QColor() means no colour of its own, and the value falls back to the theme's
    // primary.
    MetricCard plain(QStringLiteral("Total items"), QStringLiteral("6"), QStringLiteral("inventory_2"), QColor(),
                     window.get());
    const auto valueColour = [](MetricCard& card) {
        return card.findChild<QWidget*>(QStringLiteral("metricCardValue"))->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(valueColour(coloured), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(valueColour(plain), scheme().primary);
    const auto labelColour = plain.findChild<QWidget*>(QStringLiteral("metricCardLabel"))->palette().color(QPalette::WindowText);
    EXPECT_EQ(labelColour, scheme().onSurfaceVariant);
}

TEST(SectionCard, StretchesChildToTheCardWidthUnderTheTitleRow)
{
    const auto window = test::themedWindow();
    auto* trailing = new QLabel(QStringLiteral("3"));
    auto* child = new QLabel(QStringLiteral("Nothing overdue. "));
    auto* card = new SectionCard(QStringLiteral("Overdue rentals"), child, trailing, window.get());
    card->resize(400, 200);
    card->show();
    // Lets the layout run; before that the children's geometry is not settled.
    QCoreApplication::processEvents();

    EXPECT_EQ(card->title(), QStringLiteral("Overdue rentals"));
    // The child fills the card except for 16 px on either side: 368 px when the contents are 400
    // wide.
    EXPECT_EQ(child->width(), card->contentsRect().width() - 2 * 16);
    EXPECT_GT(child->y(), trailing->mapTo(card, QPoint(0, trailing->height())).y());
    EXPECT_GT(trailing->mapTo(card, QPoint(0, 0)).x(), 400 / 2) << "trailing sits at the right end";

    // A new child replaces the old one.
    QPointer<QLabel> old = child;
    // QPointer turns null when its object is destroyed. No events run before the check, so the old
    // child has to be deleted within setChild itself.
    card->setChild(new QLabel(QStringLiteral("row")));
    EXPECT_FALSE(old);
}

TEST(EmptyState, ShowsOnlyWhatItIsGiven)
{
    const auto window = test::themedWindow();
    EmptyState bare(QStringLiteral("inbox"), QStringLiteral("No customers yet"), QString(), nullptr, window.get());
    // isVisible() is false for every child of a hidden parent, so without this the check on the
    // message label would pass for the wrong reason.
    bare.show();
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("emptyStateMessage"))->isVisible());
    EXPECT_EQ(bare.title(), QStringLiteral("No customers yet"));

    auto* retry = new QPushButton(QStringLiteral("Retry"));
    EmptyState full(QStringLiteral("error_outline"), QStringLiteral("Could not load the dashboard"),
                    QStringLiteral("database is locked"), retry, window.get());
    full.resize(400, 400);
    full.show();
    auto* message = full.findChild<QLabel*>(QStringLiteral("emptyStateMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->palette().color(QPalette::WindowText), scheme().onSurfaceVariant);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_GT(retry->y(), message->y());
}

// A chevron or pencil at the row's end: drawn in the quiet icon colour of the theme in
// force, and a click on it is a click on the row.
TEST(HistoryRow, TrailingIconsFollowTheThemeAndPassClicksToTheRow)
{
    const auto window = test::themedWindow();
    auto* row = new HistoryRow(QStringLiteral("Agreement templates"), QStringLiteral("Stored on this device"), window.get());
    row->addTrailingIcon(QStringLiteral("chevron_right"));
    row->resize(400, 56);
    row->show();
    QCoreApplication::processEvents();
    auto* icon = row->findChild<QLabel*>(QStringLiteral("historyRowTrailingIcon"));
    ASSERT_TRUE(icon);
    EXPECT_GT(icon->x(), row->width() / 2);
    EXPECT_TRUE(test::draws(icon, scheme().onSurfaceVariant));

    QSignalSpy clicks(row, &QAbstractButton::clicked);
    // The click goes to the icon, not the row, so a count of one shows that it was passed on
    // exactly once.
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    AppTheme::instance().apply(*qApp, Brightness::Dark);
    EXPECT_TRUE(test::draws(icon, scheme().onSurfaceVariant)) << "the icon kept the light theme's colour";
    // The theme is shared by the whole process. The checks since the switch are EXPECTs, so this
    // line is reached even when they fail.
    AppTheme::instance().apply(*qApp, Brightness::Light);
}
