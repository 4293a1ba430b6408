/*
 * Drives a RevenueChart in a themed window and checks what a user would read or see: the caption,
 * the bar sets, the range of the amount axis and the painted colours. Amounts go in as cents and
 * are read back as whole currency units, so 11000 becomes USD110.00 in the caption and 110 on the
 * axis. The helpers reach the inner Qt chart through the view's object name. Each test sets
 * revenue first, and lets the event loop settle before it relies on hover or painting.
 */
#include "widgets/revenue_chart.h"
#include "widget_test_support.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QTest>
#include <QSet>
#include <QValueAxis>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

QList<MonthlyRevenue> year(qint64 otherInMay = 0)
{
    // Rentals climb from 10000 cents in April 2025 to 21000 in March 2026, so a caption naming the
    // wrong month shows a wrong figure.
    QList<MonthlyRevenue> months;
    for (int i = 0; i < 12; ++i)
        months.append({QDate(2025, 4, 1).addMonths(i), 10000 + i * 1000, 2500, 0});
    months[1].otherCents = otherInMay;
    months[10].saleCents = -4000; // refunds beyond the month's sales
    return months;
}

QChartView* viewOf(RevenueChart& chart) { return chart.findChild<QChartView*>(QStringLiteral("revenueChartView")); }

// Null when the chart holds no series or its first one is not a bar series; setLabels relies on it
// being there.
QBarSeries* seriesOf(RevenueChart& chart) { return qobject_cast<QBarSeries*>(viewOf(chart)->chart()->series().value(0)); }

QStringList setLabels(RevenueChart& chart)
{
    QStringList labels;
    for (QBarSet* set : seriesOf(chart)->barSets())
        labels << set->label();
    return labels;
}

class RevenueChartTest : public ::testing::Test {
protected:
    // Declared before `chart`, whose initialiser needs it as parent; the window then owns and
    // deletes the chart.
    std::unique_ptr<QWidget> window = themedWindow(900, 400);
    RevenueChart* chart = new RevenueChart(window.get());

    void SetUp() override
    {
        chart->resize(900, 400);
        chart->show();
    }
    // AppTheme is one shared instance, so a test that ends in dark mode would otherwise hand that
    // on to the next.
    void TearDown() override { AppTheme::instance().apply(*qApp, Brightness::Light); }
};

TEST_F(RevenueChartTest, HoveringAMonthsBarNamesThatMonthsFiguresAndLeavingGivesThePeriods)
{
    chart->setRevenue(year());
    settle();
    // Rentals are 120000 + 66000 = 186000 cents; sales are 11 × 2500 - 4000 = 23500, the refund
    // month included.
    EXPECT_EQ(chart->caption().toStdString(),
              "Last 12 months: Rentals USD1,860.00 · Sales USD235.00 · Total USD2,095.00");

    // The pointer over May's rental bar, half way up it.
    QChart* qchart = viewOf(*chart)->chart();
    // Categories sit at whole x values, so May is 1; with two sets the rental bar is left of that
    // centre. 55 is half of May's 110.
    const QPointF inScene = qchart->mapToPosition(QPointF(1 - 0.15, 55.0), seriesOf(*chart));
    QWidget* viewport = viewOf(*chart)->viewport();
    const QPoint onScreen = viewOf(*chart)->mapFromScene(inScene);
    QTest::mouseMove(viewport, onScreen);
    settle();
    EXPECT_EQ(chart->caption().toStdString(), "May 2025: Rentals USD110.00 · Sales USD25.00 · Total USD135.00");

    QTest::mouseMove(viewport, QPoint(2, 2));
    settle();
    EXPECT_TRUE(chart->caption().startsWith(QStringLiteral("Last 12 months: ")));
}

TEST_F(RevenueChartTest, HandWrittenInvoicesGetTheirOwnBarOnlyWhenThereAreAny)
{
    chart->setRevenue(year());
    EXPECT_EQ(setLabels(*chart), (QStringList{QStringLiteral("Rentals"), QStringLiteral("Sales")}));
    chart->setRevenue(year(700));
    EXPECT_EQ(setLabels(*chart), (QStringList{QStringLiteral("Rentals"), QStringLiteral("Sales"), QStringLiteral("Other")}));
    chart->showMonth(1);
    EXPECT_EQ(chart->caption().toStdString(),
              "May 2025: Rentals USD110.00 · Sales USD25.00 · Other USD7.00 · Total USD142.00");
    chart->setRevenue(year());
    EXPECT_EQ(setLabels(*chart).size(), 2);
}

TEST_F(RevenueChartTest, AMonthOfRefundsReachesBelowTheAxisAndAQuietYearSaysSo)
{
    chart->setRevenue(year());
    const auto* amounts = qobject_cast<QValueAxis*>(viewOf(*chart)->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(amounts, nullptr);
    // February 2026 has -4000 cents of sales and March 21000 of rentals, so the axis must span -40
    // to 210.
    EXPECT_LE(amounts->min(), -40.0);
    EXPECT_GE(amounts->max(), 210.0);

    QList<MonthlyRevenue> quiet;
    for (int i = 0; i < 12; ++i)
        quiet.append({QDate(2026, 1, 1).addMonths(i), 0, 0, 0});
    chart->setRevenue(quiet);
    EXPECT_EQ(chart->caption(), QStringLiteral("No payments in the last 12 months."));
    // Each label of the axis is its own whole amount.
    for (const auto& months : {quiet, QList<MonthlyRevenue>{{QDate(2026, 1, 1), 300, 0, 0}}}) {
        // The axis pointer fetched earlier is read again here, so setRevenue has to keep the same
        // axis object.
        chart->setRevenue(months);
        QStringList labels;
        const qreal step = (amounts->max() - amounts->min()) / (amounts->tickCount() - 1);
        for (int tick = 0; tick < amounts->tickCount(); ++tick)
            labels << QString::asprintf("%.0f", amounts->min() + tick * step);
        // A set drops repeats: ticks 0.75 apart from 0 to 3 would print 0, 1, 2, 2, 3, giving four
        // distinct labels for five ticks.
        EXPECT_EQ(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size()) << labels.join(", ").toStdString();
    }
}

TEST_F(RevenueChartTest, BarsTakeTheThemesColoursLightAndDark)
{
    chart->setRevenue(year());
    settle();
    QList<QColor> primaries;
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        AppTheme::instance().apply(*qApp, brightness);
        settle();
        const ColorScheme& colors = scheme();
        primaries << colors.primary;
        EXPECT_TRUE(draws(viewOf(*chart), colors.primary)) << int(brightness);
        EXPECT_TRUE(draws(viewOf(*chart), colors.tertiary)) << int(brightness);
        EXPECT_EQ(viewOf(*chart)->chart()->legend()->labelColor(), colors.onSurface);
    }
    // Otherwise the dark pass would prove nothing.
    EXPECT_NE(primaries.first(), primaries.last());
}

} // namespace
