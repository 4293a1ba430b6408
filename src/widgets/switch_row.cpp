/*
 * Lays out a label, an optional second line and a switch, and makes the whole row clickable. The
 * switch alone holds the checked state: the row reads and sets it there and passes its toggled
 * signal on as its own.
 */
#include "widgets/switch_row.h"

#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/toggle_switch.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tallimor {

SwitchRow::SwitchRow(const QString& label, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_label(makeLabel(label, this))
    , m_subtitle(makeLabel(subtitle, this))
    , m_switch(new ToggleSwitch(this))
{
    m_label->setFont(textFont(TextRole::BodyLarge));
    m_label->setWordWrap(true);
    m_subtitle->setFont(textFont(TextRole::BodyMedium));
    m_subtitle->setWordWrap(true);
    // A hidden widget takes no room in the layout, so without a subtitle the label is centred on
    // its own.
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_switch->setObjectName(QStringLiteral("switchRowToggle"));
    setCursor(Qt::PointingHandCursor);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_subtitle);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    // The texts take the spare width, which pushes the switch to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);

    connect(m_switch, &ToggleSwitch::toggled, this, &SwitchRow::toggled);
    bindToTheme(this, [this] {
        setForeground(m_label, scheme().onSurface);
        setForeground(m_subtitle, scheme().onSurfaceVariant);
    });
}

bool SwitchRow::isChecked() const { return m_switch->isChecked(); }
void SwitchRow::setChecked(bool checked) { m_switch->setChecked(checked); }
QString SwitchRow::label() const { return m_label->text(); }

void SwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the row before letting go cancels the click, and a disabled switch is left as
    // it is.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_switch->isEnabled())
        m_switch->toggle();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tallimor
