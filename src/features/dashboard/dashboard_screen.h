#pragma once
#include "data/models/composites.h"

#include <QList>
#include <QWidget>
#include <optional>

class QGridLayout;
class QScrollArea;
class QStackedWidget;

namespace tallimor {

class AppBar;
class MetricCard;
class ProviderContainer;
class PullToRefresh;
class RentalAlertList;
class RevenueChart;

// The landing screen: the business name beside the logo and the way to the account, then
// the figures of the shop as metric cards, the revenue of the last months, the overdue and due-today rentals and the three
// frequent actions. Pulling the content down (or F5 / Ctrl+R) reloads everything.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // From this width on the cards stand four to a row, below it two.
    static constexpr int kFourCardsFrom = 700;

    explicit DashboardScreen(ProviderContainer& container, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    QList<MetricCard*> metricCards() const { return m_cards; }
    int cardsPerRow() const { return m_cardsPerRow; }
    RentalAlertList* overdueList() const { return m_overdue; }
    RentalAlertList* dueTodayList() const { return m_dueToday; }
    RevenueChart* revenueChart() const { return m_revenue; }
    PullToRefresh* pullToRefresh() const { return m_pull; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBusinessName();
    void showState();
    void showError(const QString& text);
    void showRevenue();
    void render(const DashboardSnapshot& snapshot);
    void arrangeCards();
    void refresh();
    QWidget* buildContent();
    void go(const QString& location);
    void push(const QString& location);

    ProviderContainer& m_container;
    AppBar* m_appBar;
    QStackedWidget* m_body;
    QWidget* m_loading;
    QWidget* m_error = nullptr;
    QScrollArea* m_scroll;
    PullToRefresh* m_pull;
    QGridLayout* m_grid = nullptr;
    QList<MetricCard*> m_cards;
    int m_cardsPerRow = 0;
    RentalAlertList* m_overdue = nullptr;
    RentalAlertList* m_dueToday = nullptr;
    RevenueChart* m_revenue = nullptr;
    std::optional<DashboardSnapshot> m_shown;
};

} // namespace tallimor
