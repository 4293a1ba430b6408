/*
 * Draws a separate ring widget around the focused control, from the first key press until a mouse
 * button is pressed. One filter on the application notes key and mouse presses, focus changes and
 * geometry changes, and followLater() gathers them into a single queued follow(). follow() decides
 * from the current state whether a ring is due, finds a container with room for it and moves it
 * there. The two query functions read the same installed object.
 */
#include "widgets/focus_ring.h"

#include "widgets/app_theme.h"
#include "widgets/modal_overlay.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kGap = 2;
constexpr int kWidth = 2;
constexpr int kOutside = kGap + kWidth;

bool wantsRing(const QWidget* widget)
{
    // ownFocusRing wins over both tests below, so a button that paints its own ring does not get a
    // second one.
    if (widget->property("ownFocusRing").toBool())
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || widget->property("focusRing").toBool();
}

// The corner radius of the ring around `target`, following its shape.
qreal ringRadius(const QWidget* target, const QRect& ring)
{
    // For a push button 40 high the ring is 48 high: half of that is 24, while the filled, tonal
    // and destructive variants get min(24, 14) = 14.
    const qreal round = ring.height() / 2.0;
    if (qobject_cast<const QToolButton*>(target) || !qobject_cast<const QAbstractButton*>(target))
        return qobject_cast<const QToolButton*>(target) ? round : 8.0 + kOutside;
    const QString variant = target->property("variant").toString();
    if (variant == QLatin1String("filled") || variant == QLatin1String("tonal") || variant == QLatin1String("destructive"))
        return std::min(round, 10.0 + kOutside);
    return round;
}

class Ring : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        // The ring's rectangle covers the control as well, so clicks have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    qreal radius = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme().primary, kWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path; moving the path in by half the pen's width keeps the 2 px
        // stroke inside the widget.
        const qreal half = kWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
    }
};

class FocusRing : public QObject {
public:
    using QObject::QObject;

    QPointer<QWidget> target;
    QPointer<Ring> ring;
    bool keyboard = false;

    void follow()
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* wanted = keyboard && focus && wantsRing(focus) && focus->isVisible() ? focus : nullptr;
        // Set even when null, so geometry events of the previous control stop mattering.
        target = wanted;
        if (!wanted) {
            if (ring)
                ring->hide();
            return;
        }
        QWidget* holder = holderFor(wanted);
        // A widget is clipped by its parent, so another holder needs a new ring. The QPointer also
        // reads null when the old holder took the ring down with it.
        if (!ring || ring->parentWidget() != holder) {
            delete ring;
            ring = new Ring(holder);
        }
        const QRect around = QRect(wanted->mapTo(holder, QPoint(0, 0)), wanted->size())
                                 .adjusted(-kOutside, -kOutside, kOutside, kOutside);
        ring->radius = ringRadius(wanted, around);
        ring->setGeometry(around);
        ring->raise();
        ring->show();
        ring->update();
    }

    void followLater()
    {
        // Several events often come together, such as FocusOut and FocusIn; one queued call
        // handles them once focus and geometry have settled.
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_pending = false;
            follow();
        }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!keyboard) {
                keyboard = true;
                followLater();
            }
            break;
        case QEvent::MouseButtonPress:
            if (keyboard) {
                keyboard = false;
                followLater();
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            followLater();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // Moving or hiding an ancestor affects the control too, so ancestors count. The ring's
            // own events are left out, or one follow() could queue the next.
            if (target && watched != ring && watched->isWidgetType()
                && (watched == target || static_cast<QWidget*>(watched)->isAncestorOf(target)))
                followLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The nearest container with room for the ring around `target`; a scrolling page's
    // content at most, so the ring scrolls with the control and never draws over the bars.
    static QWidget* holderFor(QWidget* target)
    {
        QWidget* holder = target->parentWidget();
        while (holder && holder->parentWidget() && !holder->isWindow() && !qobject_cast<OverlayPanel*>(holder)) {
            const QRect around = QRect(target->mapTo(holder, QPoint(0, 0)), target->size())
                                     .adjusted(-kOutside, -kOutside, kOutside, kOutside);
            // A control at (0, 0) of its parent needs its ring at (-4, -4), which the parent would
            // clip, so the search goes one container up.
            if (holder->rect().contains(around))
                break;
            QWidget* up = holder->parentWidget();
            if (qobject_cast<QAbstractScrollArea*>(up->parentWidget()))
                break; // `holder` is a scroll area's content
            holder = up;
        }
        return holder ? holder : target;
    }

    bool m_pending = false;
};

QPointer<FocusRing>& installed()
{
    static QPointer<FocusRing> ring;
    return ring;
}

} // namespace

void installFocusRing(QApplication& app)
{
    if (installed())
        return;
    installed() = new FocusRing(&app);
    app.installEventFilter(installed());
    // paintEvent() reads the colour from the scheme, so a repaint is enough after a theme change.
    QObject::connect(&AppTheme::instance(), &AppTheme::changed, installed(), [] {
        if (installed() && installed()->ring)
            installed()->ring->update();
    });
}

QWidget* focusRingTarget()
{
    FocusRing* ring = installed();
    return ring && ring->ring && ring->ring->isVisible() ? ring->target.data() : nullptr;
}

QWidget* focusRingWidget()
{
    FocusRing* ring = installed();
    return ring && ring->ring && ring->ring->isVisible() ? ring->ring.data() : nullptr;
}

} // namespace tallimor
