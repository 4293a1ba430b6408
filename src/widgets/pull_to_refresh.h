#pragma once
#include <QObject>
#include <QPoint>

class QAbstractScrollArea;
class QShortcut;

namespace tallimor {

class CircularProgress;

// Pull-down refresh for a scroll area: dragging the content down while it is scrolled to the
// top (mouse or touch), or F5 / Ctrl+R while the area is shown in the active window, asks
// for a refresh. The indicator keeps spinning at the top until setRefreshing(false).
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 72;

    explicit PullToRefresh(QAbstractScrollArea* area);

    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);
    // Starts a refresh as the gesture or the keys would (nothing when one is running).
    void trigger();

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;
    void showPull(int distance);
    void placeIndicator(int offset);

    QAbstractScrollArea* m_area;
    QWidget* m_indicator;
    CircularProgress* m_progress;
    QPoint m_pressAt;
    bool m_tracking = false;
    int m_pulled = 0;
    bool m_refreshing = false;
};

} // namespace tallimor
