/*
 * Builds the dashboard once and then refills it when one of three watched providers changes. The
 * constructor creates the app bar and a stack of pages, lets buildContent() make the cards and
 * lists, and registers the watches last. Snapshot changes pass through showState(), which picks
 * the loading, content or error page and calls render() only for figures that differ from m_shown;
 * the business name and the revenue have their own paths and do not switch pages. Pulling down and
 * the Retry button both end in refresh(), and the results come back through the same watches.
 */
#include "features/dashboard/dashboard_screen.h"

#include "navigation/router.h"
#include "core/money.h"
#include "features/kit/detail_parts.h"
#include "features/kit/route_parameters.h"
#include "data/models/enums.h"
#include "features/dashboard/rental_alert_list.h"
#include "features/dashboard/reservation_alert_list.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/dashboard_providers.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/circular_progress.h"
#include "widgets/empty_state.h"
#include "widgets/flow_layout.h"
#include "widgets/logo.h"
#include "widgets/metric_card.h"
#include "widgets/plain_label.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/revenue_chart.h"
#include "widgets/section_card.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QString count(qint64 value) { return QString::number(value); }

// The cards in their order; a card without a location does nothing when tapped. Colours are
// roles so that dark mode shows them at tones that read on its cards.
struct Metric {
    const char* label;
    const char* icon;
    ColorRole color; // not set: the card's default
    const char* location;
    QString (*value)(const DashboardSnapshot&);
};

// The order here is the order of m_cards: render() pairs card i with entry i, so both must come
// from this one table. The lambdas capture nothing, which is what lets them be stored as plain
// function pointers. The overdue and due-today figures count the whole list, while the alert cards
// further down show at most six rows: nine overdue rentals give the figure 9 and six rows.
const Metric kMetrics[] = {
    {"Total items", "inventory_2", {}, "/inventory", [](const DashboardSnapshot& s) { return count(s.totalItems); }},
    {"Available", "check_circle", ColorRole::of(ItemStatus::available), nullptr,
     [](const DashboardSnapshot& s) { return count(s.available()); }},
    {"Rented out", "outbound", ColorRole::of(ItemStatus::rented), "/rentals",
     [](const DashboardSnapshot& s) { return count(s.rented()); }},
    {"For sale", "sell", ColorRole::of(ItemStatus::forSale), nullptr,
     [](const DashboardSnapshot& s) { return count(s.forSale()); }},
    {"Due today", "today", ColorRole::of(ColorRole::Kind::Info), nullptr,
     [](const DashboardSnapshot& s) { return count(s.dueToday.size()); }},
    {"Overdue", "warning", ColorRole::of(InvoiceStatus::overdue), nullptr,
     [](const DashboardSnapshot& s) { return count(s.overdue.size()); }},
    {"Unavailable", "build", ColorRole::of(ItemStatus::unavailable), nullptr,
     [](const DashboardSnapshot& s) { return count(s.unavailable()); }},
    {"Unpaid invoices", "request_quote", ColorRole::of(InvoiceStatus::overdue), "/invoices",
     [](const DashboardSnapshot& s) { return Money::format(s.unpaidCents); }},
};

} // namespace

DashboardScreen::DashboardScreen(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AppBar)
    , m_body(new QStackedWidget)
    , m_loading(makeCentred(new CircularProgress))
    , m_scroll(new QScrollArea)
    , m_pull(new PullToRefresh(m_scroll))
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* logo = new Logo(32, 8);
    m_appBar->setLeading(logo);
    // The way to the account on every width: the narrow layout has no rail to offer it.
    auto* settings = m_appBar->addIconAction(QStringLiteral("settings"), QStringLiteral("Settings"),
                                             QStringLiteral("dashboardSettings"));
    connect(settings, &QToolButton::clicked, this, [this] { push(QStringLiteral("/settings")); });

    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // buildContent() also sets m_revenue, m_overdue and m_dueToday, which are null until then; the
    // scroll area takes ownership of the page it returns.
    m_scroll->setWidget(buildContent());
    connect(m_pull, &PullToRefresh::refreshRequested, this, &DashboardScreen::refresh);

    m_loading->setObjectName(QStringLiteral("dashboardLoading"));
    // The first page added to a QStackedWidget becomes the current one, so the progress circle
    // shows until showState() chooses.
    m_body->addWidget(m_loading);
    m_body->addWidget(m_scroll);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_body, 1);

    // Watched only now, because the callbacks write to widgets made above. Each callback reads the
    // provider's present state itself, so it needs no arguments.
    Providers& providers = container.providers();
    providers.businessProfileProvider.watch(this, [this] { showBusinessName(); });
    providers.dashboard().dashboardProvider.watch(this, [this] { showState(); });
    providers.dashboard().revenueProvider.watch(this, [this] { showRevenue(); });
}

QWidget* DashboardScreen::buildContent()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardContent"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    auto* tagline = makeLabel(QStringLiteral("Rent it. Sell it. Track it."));
    tagline->setObjectName(QStringLiteral("dashboardTagline"));
    tagline->setFont(textFont(TextRole::TitleMedium));
    bindToTheme(tagline, [tagline] { setForeground(tagline, scheme().onSurfaceVariant); });
    column->addWidget(tagline);

    m_grid = new QGridLayout;
    m_grid->setSpacing(12);
    for (const Metric& metric : kMetrics) {
        auto* card = new MetricCard(QString::fromUtf8(metric.label), QString(), QString::fromUtf8(metric.icon),
                                    metric.color);
        // The location is copied into the lambda as a QString, as the callback is kept after the
        // loop.
        if (metric.location)
            card->setOnTap([this, location = QString::fromUtf8(metric.location)] { go(location); });
        m_cards << card;
    }
    column->addLayout(m_grid);
    // Called after the loop has filled m_cards: arrangeCards() records the number per row, and an
    // earlier call with no cards would make a later one at the same width return before placing
    // them.
    arrangeCards();

    m_revenue = new RevenueChart;
    auto* revenueCard = new SectionCard(QStringLiteral("Revenue, last %1 months").arg(kRevenueChartMonths), m_revenue);
    revenueCard->setObjectName(QStringLiteral("revenueCard"));
    column->addWidget(revenueCard);

    m_overdue = new RentalAlertList(QStringLiteral("Overdue rentals"), QStringLiteral("Nothing overdue. "),
                                    RentalAlertRow::Style::Overdue);
    m_overdue->setObjectName(QStringLiteral("overdueRentals"));
    m_dueToday = new RentalAlertList(QStringLiteral("Due today"), QStringLiteral("No returns scheduled today."),
                                     RentalAlertRow::Style::Plain);
    m_dueToday->setObjectName(QStringLiteral("dueTodayRentals"));
    for (RentalAlertList* list : {m_overdue, m_dueToday}) {
        connect(list, &RentalAlertList::rentalChosen, this,
                [this](const QString& id) { push(locationOf(QStringLiteral("/rentals/"), id)); });
        column->addWidget(list);
    }
    for (const auto kind : {ReservationAlertList::Kind::PickupsToday, ReservationAlertList::Kind::AtRisk}) {
        // The last argument is the page the watch is tied to, not a parent. The card gets its
        // parent when the column takes it, and that is when it settles whether to be visible.
        auto* list = new ReservationAlertList(m_container, kind, this);
        connect(list, &ReservationAlertList::reservationChosen, this,
                [this](const QString& id) { push(locationOf(QStringLiteral("/rentals/reservations/"), id)); });
        column->addWidget(list);
    }

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("dashboardActions"));
    auto* flow = new FlowLayout(actions, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    const struct {
        ButtonKind kind;
        const char* text;
        const char* icon;
        const char* objectName;
        const char* location;
    } buttons[] = {
        {ButtonKind::Filled, "New rental", "add", "newRental", "/rentals/checkout"},
        {ButtonKind::Tonal, "Record sale", "point_of_sale", "recordSale", "/sales/new"},
        {ButtonKind::Outlined, "Add item", "add_box", "addItem", "/inventory/new"},
    };
    for (const auto& each : buttons) {
        QPushButton* button = makeButton(each.kind, QString::fromUtf8(each.text), actions, QString::fromUtf8(each.icon));
        button->setObjectName(QString::fromUtf8(each.objectName));
        connect(button, &QPushButton::clicked, this, [this, location = QString::fromUtf8(each.location)] { push(location); });
        flow->addWidget(button);
    }
    column->addWidget(actions);
    column->addStretch();
    return page;
}

void DashboardScreen::showBusinessName()
{
    const BusinessProfile* profile = m_container.providers().businessProfileProvider.state().data();
    // A profile that has not been read and an empty business name both fall back to the fixed
    // title.
    const bool named = profile && !profile->businessName.isEmpty();
    m_appBar->setTitle(named ? profile->businessName : QStringLiteral("Tallimor"));
}

void DashboardScreen::showState()
{
    const AsyncValue<DashboardSnapshot>& state = m_container.providers().dashboard().dashboardProvider.state();
    // Success and failure both end the pull indicator; only a state still loading leaves it
    // turning.
    if (!state.isLoading())
        m_pull->setRefreshing(false);
    // A reload keeps the figures on screen; the pull indicator says it is under way.
    if (const DashboardSnapshot* snapshot = state.data()) {
        // m_shown is empty before the first snapshot and after an error, and an empty optional
        // differs from any value, so render() then runs. An equal snapshot is skipped, which keeps
        // the alert rows from being rebuilt.
        if (m_shown != *snapshot)
            render(*snapshot);
        m_body->setCurrentWidget(m_scroll);
    } else if (state.hasError()) {
        showError(state.error());
    } else {
        m_body->setCurrentWidget(m_loading);
    }
}

void DashboardScreen::showRevenue()
{
    // A reload keeps the bars until the new figures arrive.
    const AsyncValue<QList<MonthlyRevenue>>& state = m_container.providers().dashboard().revenueProvider.state();
    // Data wins over an error, as in showState(). With neither, the chart is left as it is.
    if (const QList<MonthlyRevenue>* months = state.data())
        m_revenue->setRevenue(*months);
    else if (state.hasError())
        m_revenue->showProblem(QStringLiteral("Could not load the revenue: %1").arg(state.error()));
}

void DashboardScreen::showError(const QString& text)
{
    // Forgotten so that the next snapshot is rendered even if it equals the last one.
    m_shown.reset();
    if (m_error) {
        // removeWidget() takes the old page out of the stack but does not delete it. deleteLater()
        // waits for the event loop, since a refresh that fails at once could lead here while the
        // old page's own Retry button is still delivering its click.
        m_body->removeWidget(m_error);
        m_error->deleteLater();
    }
    QPushButton* retry = makeButton(ButtonKind::Outlined, QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("dashboardRetry"));
    connect(retry, &QPushButton::clicked, this, &DashboardScreen::refresh);
    auto* error = new EmptyState(QStringLiteral("error_outline"), QStringLiteral("Could not load the dashboard"), text, retry);
    error->setObjectName(QStringLiteral("dashboardError"));
    // Named as an error text, so checks that look for errors on screen find it.
    if (auto* message = error->findChild<QLabel*>(QStringLiteral("emptyStateMessage")))
        message->setObjectName(QStringLiteral("dashboardErrorText"));
    m_error = error;
    m_body->addWidget(m_error);
    m_body->setCurrentWidget(m_error);
}

void DashboardScreen::render(const DashboardSnapshot& snapshot)
{
    m_shown = snapshot;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setValue(kMetrics[i].value(snapshot));
    m_overdue->setAlerts(snapshot.overdue);
    m_dueToday->setAlerts(snapshot.dueToday);
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeCards();
}

void DashboardScreen::arrangeCards()
{
    // At 699 pixels there are two cards to a row, at 700 four. m_cardsPerRow starts at 0, so the
    // first call never matches and does place the cards; later resizes cost nothing until the
    // width crosses the limit.
    const int perRow = width() >= kFourCardsFrom ? 4 : 2;
    if (perRow == m_cardsPerRow)
        return;
    m_cardsPerRow = perRow;
    for (MetricCard* card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // The card at index 7 lands in row 1, column 3 with four to a row (7 / 4 and 7 % 4), and in
    // row 3, column 1 with two.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], int(i) / perRow, int(i) % perRow);
    // Columns share the width equally; a column left over from four to a row takes none.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < perRow ? 1 : 0);
}

// Nothing is drawn here: showState() stops the pull indicator once the state is no longer loading.
void DashboardScreen::refresh() { refreshAll(m_container); }

void DashboardScreen::go(const QString& location)
{
    // The router is looked up at each call, not stored at construction, when the screen may not
    // yet have a parent; if none is found the tap does nothing.
    if (Router* router = Router::of(this))
        router->go(location);
}

void DashboardScreen::push(const QString& location)
{
    if (Router* router = Router::of(this))
        router->push(location);
}

} // namespace tallimor
