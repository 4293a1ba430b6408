#include "widgets/section_card.h"

#include "widgets/divider.h"
#include "widgets/elided_label.h"
#include "widgets/typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallimor {

SectionCard::SectionCard(const QString& title, QWidget* child, QWidget* trailing, QWidget* parent)
    : Card(parent)
    , m_title(new ElidedLabel(title, this))
    , m_header(new QHBoxLayout)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sectionCard"));
    m_title->setObjectName(QStringLiteral("sectionCardTitle"));
    m_title->setFont(textFont(TextRole::TitleSmall));
    m_header->setSpacing(8);
    m_header->addWidget(m_title, 1);
    m_header->setContentsMargins(0, 0, 0, 0);

    auto* headerBox = new QWidget(this);
    headerBox->setMinimumHeight(24);
    // The fixed vertical policy keeps the header at its own height when the card grows.
    headerBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    headerBox->setLayout(m_header);

    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(8);
    m_column->addWidget(headerBox);
    m_column->addWidget(makeDivider(Qt::Horizontal, this));
    // The content is appended to the end of the column, so it must be set after the header and
    // divider are in place.
    setTrailing(trailing);
    setChild(child);
}

QString SectionCard::title() const { return m_title->text(); }
void SectionCard::setTitle(const QString& title) { m_title->setText(title); }

void SectionCard::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    delete m_child;
    m_child = child;
    if (m_child)
        // No stretch: a stretch would make the card take a share of any spare height of the
        // page. Given more height than it needs, the card still gives it to the content, the
        // title row and divider being fixed.
        m_column->addWidget(m_child);
}

void SectionCard::setTrailing(QWidget* trailing)
{
    // Guards against deleting the widget being set, as in setChild().
    if (m_trailing == trailing)
        return;
    delete m_trailing;
    m_trailing = trailing;
    if (m_trailing)
        m_header->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

} // namespace tallimor
