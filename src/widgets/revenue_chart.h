#pragma once
#include "data/models/monthly_revenue.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace tallimor {

// Revenue by month as bars, rentals and sales side by side (and hand-written invoices when
// there were any), in the theme's colours. The line under the chart gives the figures of
// the month under the pointer, else of the whole period.
class RevenueChart : public QWidget {
    Q_OBJECT
public:
    explicit RevenueChart(QWidget* parent = nullptr);
    ~RevenueChart() override;

    void setRevenue(const QList<MonthlyRevenue>& months);
    // No bars, and `message` where the figures would be.
    void showProblem(const QString& message);
    const QList<MonthlyRevenue>& revenue() const { return m_months; }
    QString caption() const;
    // The month under the pointer (an index into revenue()), or -1 when there is none.
    void showMonth(int index);

private:
    struct Chart;
    void restyle();

    std::unique_ptr<Chart> m_chart;
    QLabel* m_caption;
    QList<MonthlyRevenue> m_months;
};

} // namespace tallimor
