/*
 * Turns a downward drag that begins at the top of a scroll area into a refresh request. The
 * viewport's events are watched without being consumed: a press starts tracking, moves slide the
 * disc in, and a release after a long enough pull calls trigger(), as the shortcuts do. While
 * m_refreshing is set, gestures and further triggers are ignored until setRefreshing(false).
 */
#include "widgets/pull_to_refresh.h"

#include "widgets/app_theme.h"
#include "widgets/circular_progress.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kDiscSize = 40;
constexpr int kRestingOffset = 16;

// The round disc the spinner sits in while pulled or refreshing.
class IndicatorDisc : public QWidget {
public:
    explicit IndicatorDisc(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(kDiscSize, kDiscSize);
        // Presses that land on the disc are not taken by it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme().outlineVariant, 1));
        painter.setBrush(scheme().surfaceContainerHigh);
        // Inset by half the pen's width so the outline stays inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea* area)
    : QObject(area)
    , m_area(area)
    , m_indicator(new IndicatorDisc(area))
    , m_progress(new CircularProgress(22, 2.5, m_indicator))
{
    setObjectName(QStringLiteral("pullToRefresh"));
    m_indicator->setObjectName(QStringLiteral("pullToRefreshIndicator"));
    auto* centre = new QHBoxLayout(m_indicator);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_progress, 0, Qt::AlignCenter);
    m_indicator->hide();
    area->viewport()->installEventFilter(this);

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, area);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PullToRefresh::trigger);
    }
}

void PullToRefresh::trigger()
{
    if (m_refreshing)
        return;
    // Set before the signal, so a slot that finishes at once and calls setRefreshing(false) leaves
    // the disc hidden.
    setRefreshing(true);
    Q_EMIT refreshRequested();
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    m_refreshing = refreshing;
    if (refreshing) {
        placeIndicator(kRestingOffset);
        m_indicator->show();
        m_indicator->raise();
    } else {
        m_indicator->hide();
    }
}

bool PullToRefresh::atTop() const
{
    const QScrollBar* bar = m_area->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

void PullToRefresh::placeIndicator(int offset)
{
    // The disc is a child of the area, not of the viewport, so the viewport's own position is
    // added.
    const QRect viewport = m_area->viewport()->geometry();
    m_indicator->move(viewport.x() + (viewport.width() - kDiscSize) / 2, viewport.y() + offset);
}

void PullToRefresh::showPull(int distance)
{
    m_pulled = distance;
    if (distance <= 0) {
        m_indicator->hide();
        return;
    }
    // A distance of 1 puts the disc at -23, partly above the viewport, and 24 puts it at 0. From
    // 72 on it stays at 48, until a refresh moves it to its resting 16.
    placeIndicator(std::min(distance, kTriggerDistance) - kDiscSize + kRestingOffset);
    m_indicator->show();
    m_indicator->raise();
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_area->viewport())
        return QObject::eventFilter(watched, event);
    if (m_refreshing) {
        // Keeps the disc centred when the width changes during a refresh.
        if (event->type() == QEvent::Resize)
            placeIndicator(kRestingOffset);
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Decided once per press: a drag that starts further down never becomes a pull, even if it
        // reaches the top.
        m_tracking = mouse->button() == Qt::LeftButton && atTop();
        m_pressAt = mouse->position().toPoint();
        m_pulled = 0;
        break;
    }
    case QEvent::MouseMove:
        if (m_tracking) {
            // Resistance: the indicator follows at half the finger's distance.
            const int dragged = static_cast<QMouseEvent*>(event)->position().toPoint().y() - m_pressAt.y();
            // The trigger distance is compared with the halved value, so 72 needs a drag of 144
            // pixels.
            showPull(dragged / 2);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_tracking) {
            m_tracking = false;
            // Read before showPull(0), which resets m_pulled.
            const bool farEnough = m_pulled >= kTriggerDistance;
            showPull(0);
            if (farEnough)
                trigger();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tallimor
