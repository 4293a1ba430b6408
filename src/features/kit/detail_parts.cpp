/*
 * Builds the pieces a record's page is made of: the headline, label and value rows, button rows
 * and the scrolling column that holds them. Headline and DetailRows are widgets that change their
 * labels in place when new texts come; the functions lay out what they are given and keep nothing.
 * What they make has no parent unless one is passed in, so the caller must put it into a layout or
 * give it another owner.
 */
#include "features/kit/detail_parts.h"

#include "widgets/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/button.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

QColor dangerRed() { return QColor(0xD3, 0x2F, 0x2F); }
QColor dangerTint() { return QColor(0xFF, 0xEB, 0xEE); }

QPushButton* makeDeleteButton(const QString& label, QWidget* parent)
{
    QPushButton* button = makeButton(ButtonKind::Outlined, label, parent);
    showAsDanger(button, QStringLiteral("delete"));
    return button;
}

Headline::Headline(const NamedText& title, const QList<QWidget*>& chips, const NamedText& subtitle, ChipsAt place,
                   QWidget* parent)
    : QWidget(parent), m_column(new QVBoxLayout(this)), m_title(makeLabel(title.text)), m_subtitleName(subtitle.objectName)
{
    m_column->setContentsMargins(0, 8, 0, 0);
    m_column->setSpacing(6);
    m_title->setObjectName(title.objectName);
    m_title->setFont(textFont(TextRole::HeadlineSmall));
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QWidget* chipRow = nullptr;
    if (!chips.isEmpty()) {
        chipRow = new QWidget;
        chipRow->setObjectName(QStringLiteral("headlineChips"));
        auto* flow = new FlowLayout(chipRow);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* chip : chips)
            flow->addWidget(chip);
    }
    if (chipRow && place == ChipsAt::BesideTitle) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(m_title, 0, Qt::AlignVCenter);
        line->addWidget(chipRow, 1, Qt::AlignVCenter);
        m_column->addLayout(line);
    } else {
        m_column->addWidget(m_title);
        if (chipRow && place == ChipsAt::UnderTitle)
            m_column->addWidget(chipRow);
    }
    // The subtitle's place is noted before chips at the end are added. Under the title, the chips
    // are item 1 and the subtitle goes to 2; beside it, title and chips share item 0 and the
    // subtitle goes to 1; at the end, it also goes to 1 and pushes the chips down to 2.
    m_subtitleAt = m_column->count();
    if (chipRow && place == ChipsAt::End)
        m_column->addWidget(chipRow);
    setSubtitle(subtitle.text);
}

void Headline::setTitle(const QString& text) { setShownText(m_title, text); }

void Headline::setSubtitle(const QString& text)
{
    if (text.isEmpty()) {
        // Deleting the label also takes it out of the layout. The pointer must be cleared with it,
        // as the next text tells from it whether to make a new label.
        delete m_subtitle;
        m_subtitle = nullptr;
        return;
    }
    if (!m_subtitle) {
        m_subtitle = makeLabel();
        m_subtitle->setObjectName(m_subtitleName);
        m_subtitle->setFont(textFont(TextRole::TitleMedium));
        m_subtitle->setWordWrap(true);
        // Not selectable: setForeground's keeper must stay the label's only child object.
        QLabel* line = m_subtitle;
        bindToTheme(line, [line] { setForeground(line, scheme().onSurfaceVariant); });
        // The index noted in the constructor still holds: nothing but the subtitle comes or goes
        // in this column afterwards.
        m_column->insertWidget(m_subtitleAt, line);
    }
    setShownText(m_subtitle, text);
}

Headline* makeHeadline(const NamedText& title, const QList<QWidget*>& chips, const NamedText& subtitle, ChipsAt place)
{
    return new Headline(title, chips, subtitle, place);
}

QWidget* makeCentred(QWidget* child)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch();
    column->addWidget(child, 0, Qt::AlignHCenter);
    column->addStretch();
    return holder;
}

QWidget* makeActionRow(const QList<QWidget*>& buttons)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("actionRow"));
    auto* flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        flow->addWidget(button);
    return row;
}

QWidget* makeEvenRow(const QList<QWidget*>& widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Equal stretch factors share the width left after the gaps: two widgets in 212 pixels with a
    // gap of 12 get 100 each, if their size limits allow it.
    for (QWidget* widget : widgets)
        row->addWidget(widget, 1);
    return holder;
}

DetailRows::DetailRows(int labelWidth, Qt::Alignment valueAlignment, QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_valueAlignment(valueAlignment)
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    // A minimum, not a fixed width: a longer label widens the column, and the values get what is
    // left.
    m_grid->setColumnMinimumWidth(0, labelWidth);
    m_grid->setColumnStretch(1, 1);
}

// Row i of the grid is m_rows[i]. Going from three rows to two deletes the last pair and rewrites
// the others; going from two to four rewrites two and adds rows 2 and 3.
void DetailRows::setRows(const QList<std::pair<QString, QString>>& rows)
{
    while (m_rows.size() > rows.size()) {
        const auto [name, text] = m_rows.takeLast();
        delete name;
        delete text;
    }
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const auto& [label, value] = rows.at(row);
        if (row < m_rows.size()) {
            setShownText(m_rows[row].first, label);
            setShownText(m_rows[row].second, value);
            continue;
        }
        auto* name = makeLabel(label);
        name->setFont(textFont(TextRole::BodyMedium, QFont::Medium));
        auto* text = makeLabel(value);
        text->setFont(textFont(TextRole::BodyMedium));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_grid->addWidget(name, int(row), 0, Qt::AlignTop | Qt::AlignLeft);
        m_grid->addWidget(text, int(row), 1, Qt::AlignTop | m_valueAlignment);
        m_rows.append(std::pair{name, text});
    }
}

DetailRows* makeDetailRows(const QList<std::pair<QString, QString>>& rows, int labelWidth, Qt::Alignment valueAlignment)
{
    auto* holder = new DetailRows(labelWidth, valueAlignment);
    holder->setRows(rows);
    return holder;
}

// `column` is written without a check and must not be null.
QScrollArea* makeScrollingColumn(QVBoxLayout** column)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("detailColumn"));
    page->setMaximumWidth(820);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->setSpacing(12);
    // The scroll area stretches its widget to the viewport, so the width limit sits on a page
    // inside another widget. With 1000 pixels the page gets 820 and stands centred, 90 from each
    // side.
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(page);
    scroll->setWidget(centring);
    *column = layout;
    return scroll;
}

} // namespace tallimor
