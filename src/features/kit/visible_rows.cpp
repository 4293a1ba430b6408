#include "features/kit/visible_rows.h"

#include "features/kit/paged_list_model.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace tallimor {
namespace {

class VisibleRowsReporter : public QObject {
public:
    VisibleRowsReporter(QAbstractItemView* view, PagedListModelBase* model, QWidget* frame)
        : QObject(view), m_view(view), m_frame(frame), m_model(model)
    {
        // Layouts settle after the change that caused them: measure once they have.
        m_later.setSingleShot(true);
        m_later.setInterval(0);
        connect(&m_later, &QTimer::timeout, this, &VisibleRowsReporter::report);
        const auto later = [this] { m_later.start(); };
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::rowsMoved, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        if (frame != view)
            frame->installEventFilter(this);
        model->setShown(frame->isVisible());
        later();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == m_frame && m_model) {
                // Hidden also when a page or branch above it is: Qt tells every child.
                m_model->setShown(m_frame->isVisible());
            }
            m_later.start();
            break;
        case QEvent::Resize:
            m_later.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The row at height `y` of the viewport, looking `step` pixels further at a time past
    // the gaps between tiles; -1 if none within a tile's height.
    int rowNear(int y, int step) const
    {
        const int x = m_view->viewport()->width() / 2;
        for (int probe = 0; probe < 160; probe += 4) {
            const QModelIndex index = m_view->indexAt(QPoint(x, y + probe * step));
            if (index.isValid())
                return index.row();
        }
        return -1;
    }

    void report()
    {
        if (!m_model)
            return;
        // While hidden the rows last shown stay the ones to refresh when shown again.
        if (!m_view->isVisible())
            return;
        const int rows = m_model->rowCount();
        if (rows == 0) {
            m_model->setVisibleRows(-1, -1);
            return;
        }
        const int height = m_view->viewport()->height();
        int first = rowNear(0, 1);
        int last = rowNear(height - 1, -1);
        if (first < 0)
            first = 0;
        // A list shorter than the view ends above its bottom edge.
        if (last < first)
            last = rows - 1;
        m_model->setVisibleRows(first, last);
    }

    QAbstractItemView* m_view;
    QWidget* m_frame;
    QPointer<PagedListModelBase> m_model;
    QTimer m_later;
};

} // namespace

void reportVisibleRows(QAbstractItemView* view, PagedListModelBase* model, QWidget* frame)
{
    new VisibleRowsReporter(view, model, frame ? frame : view);
}

} // namespace tallimor
