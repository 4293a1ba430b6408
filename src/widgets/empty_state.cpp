/*
 * Builds a centred column of icon, title, optional message and optional action, with equal
 * stretches above and below. The constructor sets up the texts and the layout, while the icon's
 * pixmap and the colours are set in the callback given to bindToTheme(). The title and message are
 * read back from the labels themselves.
 */
#include "widgets/empty_state.h"

#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {

EmptyState::EmptyState(const QString& iconName, const QString& title, const QString& message,
                       QWidget* action, QWidget* parent)
    : QWidget(parent)
    , m_icon(makeLabel({}, this))
    , m_title(makeLabel(title, this))
    , m_message(makeLabel(message, this))
{
    setObjectName(QStringLiteral("emptyState"));
    m_icon->setObjectName(QStringLiteral("emptyStateIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setFont(textFont(TextRole::TitleMedium));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("emptyStateMessage"));
    m_message->setFont(textFont(TextRole::BodyMedium));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // An empty message stays out of the layout below, so its label must be hidden or it would lie
    // unplaced over the column.
    m_message->setVisible(!message.isEmpty());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    // Zero spacing leaves the gaps to the addSpacing() calls, so an absent message or action takes
    // its own gap away with it.
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_icon);
    column->addSpacing(12);
    column->addWidget(m_title);
    if (!message.isEmpty()) {
        column->addSpacing(6);
        column->addWidget(m_message);
    }
    if (action) {
        column->addSpacing(16);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch();

    // iconName is captured by value, since a callback kept after the constructor could not use the
    // reference parameter.
    bindToTheme(this, [this, iconName] {
        // The large icon reads at 3:1 in the outline tone; the message is text and takes the
        // tone meant for secondary text.
        m_icon->setPixmap(icons::pixmap(iconName, 56, scheme().outline));
        setForeground(m_title, scheme().onSurface);
        setForeground(m_message, scheme().onSurfaceVariant);
    });
}

QString EmptyState::title() const { return m_title->text(); }
QString EmptyState::message() const { return m_message->text(); }

} // namespace tallimor
