/*
 * Shows one short message at a time near the bottom of a top-level window. Callers pass a widget
 * from that window; its single host is found or created, filled, placed and shown, and a
 * single-shot timer later hides it. Placement reads the text's height and the bars marked with
 * keepSnacksAbove, so the text has to be set first. The host also filters its window's events to
 * follow a resize.
 */
#include "widgets/snack_bar.h"

#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace tallimor {
namespace {

constexpr int kMaxWidth = 560;
constexpr int kMargin = 16;

} // namespace

SnackBarHost* SnackBarHost::of(QWidget* anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget* window = anyWidgetInWindow->window();
    if (auto* host = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    // The window becomes the parent, so it owns the host and the next lookup among its direct
    // children finds it.
    return new SnackBarHost(window);
}

SnackBarHost::SnackBarHost(QWidget* window)
    : QWidget(window)
    , m_text(makeLabel({}, this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    m_text->setObjectName(QStringLiteral("snackBarText"));
    m_text->setFont(textFont(TextRole::BodyMedium));
    m_text->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(m_text);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBarHost::hideMessage);
    window->installEventFilter(this);
    // A child not explicitly hidden would appear together with its window, and currentText() would
    // count it as shown.
    hide();

    bindToTheme(this, [this] { setForeground(m_text, scheme().onInverseSurface); });
}

void SnackBarHost::showMessage(const QString& text, int durationMs)
{
    // Stops the timer of the earlier message, so that its timeout cannot cut the new one short.
    hideMessage();
    setShownText(m_text, text);
    place();
    show();
    raise();
    m_timer->start(durationMs);
}

void SnackBarHost::hideMessage()
{
    m_timer->stop();
    hide();
    m_text->clear();
}

QString SnackBarHost::currentText() const
{
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

namespace {

// Written by keepSnacksAbove and read by freeBottom, so both must use this same key.
const char* const kBottomBar = "keepsSnacksAbove";

// The top of the bars shown at the foot of `window`, or its bottom when none is.
int freeBottom(QWidget* window)
{
    int bottom = window->height();
    for (QWidget* bar : window->findChildren<QWidget*>()) {
        if (!bar->property(kBottomBar).toBool() || !bar->isVisibleTo(window))
            continue;
        // QRect::bottom() is top + height - 1: a bar flush with the foot of an 800-pixel window
        // gives 799, within the 2-pixel tolerance below.
        const QRect shown(bar->mapTo(window, QPoint(0, 0)), bar->size());
        // Only a bar at the foot: one on a page pushed aside, or scrolled, is not in the way.
        if (shown.bottom() >= window->height() - 2 && shown.intersects(window->rect()))
            bottom = std::min(bottom, shown.top());
    }
    return bottom;
}

} // namespace

void keepSnacksAbove(QWidget* bar) { bar->setProperty(kBottomBar, true); }

// In a 400 by 800 window with no bar, a 48-pixel-high message is 368 wide at x 16, y 736; a bar
// whose top is at 744 lifts it to y 680.
void SnackBarHost::place()
{
    QWidget* window = parentWidget();
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    const int height = std::max(48, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    setGeometry((window->width() - width) / 2, freeBottom(window) - height - kMargin, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisibleTo(parentWidget()))
            place();
    }
    return QWidget::eventFilter(watched, event);
}

void showSnack(QWidget* anyWidgetInWindow, const QString& text)
{
    if (auto* host = SnackBarHost::of(anyWidgetInWindow))
        host->showMessage(text);
}

void hideCurrentSnack(QWidget* anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return;
    // Looks the host up directly instead of through of(), which would create one just to hide it.
    if (auto* host = anyWidgetInWindow->window()->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        host->hideMessage();
}

} // namespace tallimor
