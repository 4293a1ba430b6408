/*
 * Draws monthly revenue as grouped bars above a caption that reports one month or the whole
 * period. setRevenue() keeps the months, refills the bar sets and axes, and has showMonth() write
 * the caption. Hovering calls showMonth() with a bar's index, which fits the kept list because
 * bars and months share one order. restyle() sets colours and fonts apart from the data, so a
 * theme change leaves the figures alone.
 */
#include "widgets/revenue_chart.h"

#include "core/dates.h"
#include "core/money.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

constexpr qreal kLeastSpan = 4.0;

// "Other" is left out when it is zero but shown when negative, so the listed parts add up to the
// total: 12000, 3000 and 0 cents give rentals, sales and a total of 15000.
QString sourcesLine(qint64 rentals, qint64 sales, qint64 other)
{
    QStringList parts{QStringLiteral("Rentals %1").arg(Money::format(rentals)),
                      QStringLiteral("Sales %1").arg(Money::format(sales))};
    if (other != 0)
        parts << QStringLiteral("Other %1").arg(Money::format(other));
    parts << QStringLiteral("Total %1").arg(Money::format(rentals + sales + other));
    return parts.join(QStringLiteral(" · "));
}

// For drawing only: 12550 cents become 125.5. The caption's sums stay in whole cents, free of
// rounding.
qreal inUnits(qint64 cents) { return qreal(cents) / 100.0; }

} // namespace

// The chart's objects belong to the view; these are looked-up handles, kept out of the
// header so that screens including it do not pull in Qt Charts.
struct RevenueChart::Chart {
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QBarSeries* series = nullptr;
    QBarSet* rentals = nullptr;
    QBarSet* sales = nullptr;
    QBarSet* other = nullptr;
    QBarCategoryAxis* months = nullptr;
    QValueAxis* amounts = nullptr;
};

RevenueChart::RevenueChart(QWidget* parent)
    : QWidget(parent), m_chart(std::make_unique<Chart>()), m_caption(makeLabel())
{
    setObjectName(QStringLiteral("revenueChart"));
    Chart& c = *m_chart;
    c.chart = new QChart;
    c.chart->setAnimationOptions(QChart::NoAnimation);
    c.chart->setBackgroundVisible(false);
    c.chart->setMargins(QMargins(0, 0, 0, 0));
    c.chart->legend()->setAlignment(Qt::AlignBottom);
    c.view = new QChartView(c.chart);
    c.view->setObjectName(QStringLiteral("revenueChartView"));
    c.view->setRenderHint(QPainter::Antialiasing);
    c.view->setFrameShape(QFrame::NoFrame);
    c.view->setStyleSheet(QStringLiteral("background: transparent"));
    c.view->setMinimumHeight(220);

    c.series = new QBarSeries;
    c.rentals = new QBarSet(QStringLiteral("Rentals"));
    c.sales = new QBarSet(QStringLiteral("Sales"));
    c.other = new QBarSet(QStringLiteral("Other"));
    c.series->append(c.rentals);
    c.series->append(c.sales);
    // A series can attach only to axes of its own chart, so addSeries() and addAxis() must come
    // before attachAxis().
    c.chart->addSeries(c.series);
    c.months = new QBarCategoryAxis;
    c.amounts = new QValueAxis;
    c.amounts->setLabelFormat(QStringLiteral("%.0f"));
    c.chart->addAxis(c.months, Qt::AlignBottom);
    c.chart->addAxis(c.amounts, Qt::AlignLeft);
    c.series->attachAxis(c.months);
    c.series->attachAxis(c.amounts);
    // Hovering any bar of a month names that month's figures.
    connect(c.series, &QBarSeries::hovered, this, [this](bool entered, int index) {
        // The caption is written before the tooltip copies it. Leaving a bar passes -1, which
        // brings the period's figures back.
        showMonth(entered ? index : -1);
        if (entered)
            QToolTip::showText(QCursor::pos(), caption(), this);
    });

    m_caption->setObjectName(QStringLiteral("revenueChartCaption"));
    m_caption->setWordWrap(true);
    m_caption->setFont(textFont(TextRole::BodySmall));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(c.view, 1);
    column->addWidget(m_caption);

    bindToTheme(this, [this] { restyle(); });
    showMonth(-1);
}

// Defined here because unique_ptr needs the complete Chart type to delete it, and the header only
// declares it.
RevenueChart::~RevenueChart() = default;

void RevenueChart::setRevenue(const QList<MonthlyRevenue>& months)
{
    m_months = months;
    Chart& c = *m_chart;
    // Tests for any non-zero amount, refunds included. When the third set is no longer wanted,
    // take() removes it without deleting it, so the same object can be appended again; remove()
    // would destroy it.
    const bool anyOther = std::any_of(months.begin(), months.end(), [](const MonthlyRevenue& m) { return m.otherCents != 0; });
    // Only shops that write invoices by hand get the third bar and its legend entry.
    if (anyOther && !c.series->barSets().contains(c.other))
        c.series->append(c.other);
    else if (!anyOther && c.series->barSets().contains(c.other))
        c.series->take(c.other);

    QStringList labels;
    QList<qreal> rentals, sales, other;
    // Starting both at 0 keeps the zero line in range: amounts of 12000 and 15000 cents give 0 to
    // 150, and a further -2500 moves the bottom to -25.
    qint64 low = 0, high = 0;
    for (const MonthlyRevenue& month : months) {
        labels << dates::formatShortMonth(month.month);
        rentals << inUnits(month.rentalCents);
        sales << inUnits(month.saleCents);
        other << inUnits(month.otherCents);
        for (const qint64 cents : {month.rentalCents, month.saleCents, month.otherCents}) {
            low = std::min(low, cents);
            high = std::max(high, cents);
        }
    }
    // Refilling the existing sets, rather than making new ones, keeps their colours, legend names
    // and place in the series.
    const auto replace = [](QBarSet* set, const QList<qreal>& values) {
        set->remove(0, set->count());
        set->append(values);
    };
    replace(c.rentals, rentals);
    replace(c.sales, sales);
    replace(c.other, other);
    c.months->setCategories(labels);
    // A month of more refunds than payments reaches below the axis.
    // Whole dollars label the axis: a span of at least four keeps each label its own
    // ("0, 1, 2, 3, 4", not "0, 0, 0, 1, 1" for a quiet year).
    const qreal bottom = inUnits(low);
    // A highest amount of 1.50 with nothing negative gives 0 to 4, and so does an empty list. With
    // -25 at the bottom and 10 at the top, the span is wide enough and the top stays 10.
    c.amounts->setRange(bottom, std::max(inUnits(high), bottom + kLeastSpan));
    // May widen the range and change the tick count to reach round tick values, so it has to
    // follow setRange().
    c.amounts->applyNiceNumbers();
    // A month hovered earlier may not exist in the new list.
    showMonth(-1);
}

void RevenueChart::showProblem(const QString& message)
{
    // Must come first: it rewrites the caption and would wipe out the message.
    setRevenue({});
    m_caption->setText(message);
}

QString RevenueChart::caption() const { return m_caption->text(); }

void RevenueChart::showMonth(int index)
{
    if (index >= 0 && index < m_months.size()) {
        const MonthlyRevenue& month = m_months.at(index);
        // Both markers are filled in one call, so text put in for the first is not searched for
        // the second.
        m_caption->setText(QStringLiteral("%1: %2").arg(dates::formatMonthYear(month.month),
                                                       sourcesLine(month.rentalCents, month.saleCents, month.otherCents)));
        return;
    }
    qint64 rentals = 0, sales = 0, other = 0;
    for (const MonthlyRevenue& month : std::as_const(m_months)) {
        rentals += month.rentalCents;
        sales += month.saleCents;
        other += month.otherCents;
    }
    // Each source is tested, not the total: rentals of 5000 and sales of -5000 cents add up to
    // zero but still show their figures.
    if (m_months.isEmpty())
        m_caption->clear();
    else if (rentals == 0 && sales == 0 && other == 0)
        m_caption->setText(QStringLiteral("No payments in the last %1 months.").arg(m_months.size()));
    else
        m_caption->setText(QStringLiteral("Last %1 months: %2").arg(m_months.size()).arg(sourcesLine(rentals, sales, other)));
}

void RevenueChart::restyle()
{
    const ColorScheme& colors = scheme();
    Chart& c = *m_chart;
    // The third set is coloured even while it is out of the series, so it is ready when
    // setRevenue() appends it.
    c.rentals->setColor(colors.primary);
    c.rentals->setBorderColor(colors.primary);
    c.sales->setColor(colors.tertiary);
    c.sales->setBorderColor(colors.tertiary);
    c.other->setColor(colors.secondary);
    c.other->setBorderColor(colors.secondary);
    const QFont small = textFont(TextRole::BodySmall);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(c.months), static_cast<QAbstractAxis*>(c.amounts)}) {
        axis->setLabelsColor(colors.onSurfaceVariant);
        axis->setLabelsFont(small);
        axis->setLinePenColor(colors.outlineVariant);
        axis->setGridLineColor(colors.outlineVariant);
    }
    c.months->setGridLineVisible(false);
    c.chart->legend()->setLabelColor(colors.onSurface);
    c.chart->legend()->setFont(small);
    setForeground(m_caption, colors.onSurfaceVariant);
}

} // namespace tallimor
