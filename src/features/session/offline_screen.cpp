/*
 * Shows a notice that the service is out of reach, with a button to retry and one to sign out.
 * m_checking decides how the retry button looks: _setChecking changes it and then updates text,
 * icon, enabled state and progress indicator in one go. The indicator is a child of the button but
 * in no layout, so _placeProgress positions it by hand, both on a change of state and when the
 * event filter sees the button resized. Theme changes go through _restyleTryAgain, which reads the
 * same flag.
 */
#include "features/session/offline_screen.h"

#include "auth/auth_controller.h"
#include "providers/finished_future.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/circular_progress.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"
#include "widgets/unhandled_error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

constexpr int kIconSize = 56;
constexpr int kButtonIconSize = 18;
constexpr int kIconTextGap = 4; // what the style leaves between a button's icon and label

// A new pixmap's contents are undefined until filled, so the transparent fill is what makes the
// icon invisible.
QIcon blankIcon()
{
    QPixmap blank(kButtonIconSize, kButtonIconSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

// The indicator takes the button as its parent, so m_tryAgain must stay declared before
// m_progress. Its size argument is 16, two less than the icon it stands in for.
OfflineScreen::OfflineScreen(AuthController& controller, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_tryAgain(makeButton(ButtonKind::Filled, QStringLiteral("Try again"))),
      m_signOut(makeButton(ButtonKind::Text, QStringLiteral("Sign out"))),
      m_progress(new CircularProgress(kButtonIconSize - 2, 2.0, m_tryAgain))
{
    setObjectName(QStringLiteral("offlineScreen"));
    m_tryAgain->setObjectName(QStringLiteral("offlineTryAgainButton"));
    m_tryAgain->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    m_signOut->setObjectName(QStringLiteral("offlineSignOutButton"));
    m_progress->setObjectName(QStringLiteral("offlineProgress"));
    m_progress->hide();
    // Keeps the button from changing width between "Try again" and "Checking…" as long as both fit
    // in 160.
    m_tryAgain->setMinimumWidth(160);
    m_tryAgain->installEventFilter(this);

    auto* icon = makeLabel();
    icon->setObjectName(QStringLiteral("offlineIcon"));
    icon->setAlignment(Qt::AlignCenter);
    auto* title = makeLabel(QStringLiteral("Can't reach Tallimor"));
    title->setObjectName(QStringLiteral("offlineTitle"));
    title->setFont(textFont(TextRole::TitleLarge));
    title->setAlignment(Qt::AlignCenter);
    auto* explanation = makeLabel(QStringLiteral("Tallimor needs a connection to its account service before it can open. "
                                                  "Check your internet connection and try again."));
    explanation->setObjectName(QStringLiteral("offlineExplanation"));
    explanation->setFont(textFont(TextRole::BodyMedium));
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);

    auto* block = new QWidget;
    block->setMaximumWidth(420);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(icon);
    column->addSpacing(16);
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(explanation);
    column->addSpacing(24);
    column->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_signOut, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(block, 1);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch();
    page->addLayout(row);
    page->addStretch();

    connect(m_tryAgain, &QPushButton::clicked, this, &OfflineScreen::_tryAgain);
    connect(m_signOut, &QPushButton::clicked, this, &OfflineScreen::_signOut);

    // The pixmaps are drawn in fixed colours, so they have to be made anew for each scheme. The
    // retry button is restyled according to m_checking, which keeps a check in progress looking
    // right.
    bindToTheme(this, [this, icon, title, explanation] {
        icon->setPixmap(icons::pixmap(QStringLiteral("cloud_off"), kIconSize, scheme().outline));
        setForeground(title, scheme().onSurface);
        setForeground(explanation, scheme().onSurfaceVariant);
        _restyleTryAgain();
    });
}

// Only watches: the event is passed on to the base class, so the button still handles its own
// resize. The button already has its new size when the event arrives, so _placeProgress can
// measure it here.
bool OfflineScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tryAgain && event->type() == QEvent::Resize)
        _placeProgress();
    return QWidget::eventFilter(watched, event);
}

void OfflineScreen::_tryAgain()
{
    if (m_checking)
        return;
    _setChecking(true);
    // The future's result is not read, so a failed retry ends the check just as a successful one
    // does, and the button is ready for another try.
    whenFinished(m_controller.retry(), this, [this](QFuture<void>) { _setChecking(false); });
}

void OfflineScreen::_signOut()
{
    // Unlike a retry, a failed sign-out is reported: takeValue rethrows the error inside the try
    // block.
    whenFinished(m_controller.signOut(), this, [this](QFuture<void> done) {
        try {
            takeValue(done);
        } catch (...) {
            reportUnhandledError(this, std::current_exception());
        }
    });
}

// The order matters. The flag comes first because _restyleTryAgain reads it, and the text is set
// before _placeProgress, which measures it.
void OfflineScreen::_setChecking(bool checking)
{
    m_checking = checking;
    m_tryAgain->setText(checking ? QStringLiteral("Checking…") : QStringLiteral("Try again"));
    m_tryAgain->setEnabled(!checking);
    m_signOut->setEnabled(!checking);
    _restyleTryAgain();
    m_progress->setVisible(checking);
    // Needed besides the event filter: the text can change while the button keeps its width, and
    // then no resize event comes.
    _placeProgress();
}

void OfflineScreen::_restyleTryAgain()
{
    if (m_checking) {
        // A blank icon keeps the label where it would be beside an icon; the progress
        // indicator is drawn in its place.
        m_tryAgain->setIcon(blankIcon());
        // The same faded colour as the disabled refresh icon below, as the button is disabled
        // during a check.
        m_progress->setColor(withOpacity(scheme().onSurface, 0.38));
        return;
    }
    QIcon refresh;
    refresh.addPixmap(icons::pixmap(QStringLiteral("refresh"), kButtonIconSize, scheme().onPrimary), QIcon::Normal);
    // With a disabled pixmap of its own the icon does not leave it to the style to derive one from
    // the onPrimary version.
    refresh.addPixmap(icons::pixmap(QStringLiteral("refresh"), kButtonIconSize, withOpacity(scheme().onSurface, 0.38)),
                      QIcon::Disabled);
    m_tryAgain->setIcon(refresh);
}

// Repeats the style's arithmetic: icon, gap and text are centred as one block, and the indicator
// is centred within the icon's part. With a button 160 wide, a text 62 wide and an indicator 16
// wide, the block is 18 + 4 + 62 = 84, starts at 38, and the indicator goes to 39.
void OfflineScreen::_placeProgress()
{
    const int labelWidth = kButtonIconSize + kIconTextGap + m_tryAgain->fontMetrics().horizontalAdvance(m_tryAgain->text());
    const int left = (m_tryAgain->width() - labelWidth) / 2 + (kButtonIconSize - m_progress->width()) / 2;
    m_progress->move(left, (m_tryAgain->height() - m_progress->height()) / 2);
}

} // namespace tallimor
