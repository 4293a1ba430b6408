/*
 * Lays out the top bar as one horizontal row: back button, leading widget, title, actions,
 * overflow button. Positions are looked up with indexOf at each insertion, not stored, because a
 * leading widget or a new action shifts them. The overflow button and its menu are made by the
 * first addMenuAction call; from then on, new actions are inserted before that button.
 */
#include "widgets/app_bar.h"

#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/elided_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace tallimor {

AppBar::AppBar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_back(makeIconButton(QStringLiteral("arrow_back"), QStringLiteral("Back"), this))
    , m_title(new ElidedLabel(title, this))
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(64);
    m_back->setObjectName(QStringLiteral("appBarBack"));
    m_back->hide();
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFont(textFont(TextRole::TitleLarge));
    m_row->setContentsMargins(16, 8, 8, 8);
    m_row->setSpacing(4);
    m_row->addWidget(m_back);
    // The stretch gives the title the spare width, which pushes the actions to the far end.
    m_row->addWidget(m_title, 1);
    connect(m_back, &QToolButton::clicked, this, &AppBar::backRequested);
    bindToTheme(this, [this] { setForeground(m_title, scheme().onSurface); });
}

QString AppBar::title() const { return m_title->text(); }
void AppBar::setTitle(const QString& title) { m_title->setText(title); }

void AppBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
    // The back button brings its own touch target; the title then starts closer to it.
    m_row->setContentsMargins(visible ? 4 : 16, 8, 8, 8);
}

void AppBar::setLeading(QWidget* widget)
{
    // A deleted widget leaves its layout by itself, and deleting null does nothing, so the first
    // call needs no check.
    delete m_leading;
    m_leading = widget;
    if (widget)
        m_row->insertWidget(m_row->indexOf(m_title), widget, 0, Qt::AlignVCenter);
    // This margin adds to the row's spacing of 4.
    m_title->setContentsMargins(widget ? 8 : 0, 0, 0, 0);
}

void AppBar::addActionWidget(QWidget* widget, int at)
{
    const int firstAction = m_row->indexOf(m_title) + 1;
    // The overflow button stays at the end.
    const int end = m_more ? m_row->indexOf(m_more) : m_row->count();
    const int actions = end - firstAction;
    // With two actions, 0 puts the widget right after the title, 1 between the two and 2 after
    // them. Values out of range, such as -1 or 3, also go to the end.
    const int index = at < 0 || at > actions ? end : firstAction + at;
    m_row->insertWidget(index, widget, 0, Qt::AlignVCenter);
}

QToolButton* AppBar::addIconAction(const QString& iconName, const QString& toolTip, const QString& objectName, int at)
{
    QToolButton* button = makeIconButton(iconName, toolTip, this);
    button->setObjectName(objectName);
    addActionWidget(button, at);
    return button;
}

QAction* AppBar::addMenuAction(const QString& text, const QString& objectName)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("appBarMenu"));
        m_more = makeIconButton(QStringLiteral("more_vert"), QStringLiteral("More"), this);
        m_more->setObjectName(QStringLiteral("appBarMore"));
        m_more->setMenu(m_menu);
        m_more->setPopupMode(QToolButton::InstantPopup);
        // Hides the small arrow Qt draws on a tool button that has a menu.
        m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
        // Added last, so it lands after the actions already in the row.
        m_row->addWidget(m_more, 0, Qt::AlignVCenter);
    }
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

} // namespace tallimor
