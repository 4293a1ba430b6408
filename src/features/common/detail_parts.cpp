/*
 * Builds the widgets detail pages are put together from: headline, button rows, label and value
 * rows, and the scrolling column around them. The functions keep no state between calls. Apart
 * from the delete button, which takes a parent, each returns a widget without one, so the caller
 * must place it in a layout or own it otherwise.
 */
#include "features/common/detail_parts.h"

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

// Stacks title, chips and subtitle. The chip row is built once and `place` decides where it goes;
// with no chips there is no row and `place` has no effect.
QWidget* makeHeadline(const NamedText& title, const QList<QWidget*>& chips, const NamedText& subtitle, ChipsAt place)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    auto* name = makeLabel(title.text);
    name->setObjectName(title.objectName);
    name->setFont(textFont(TextRole::HeadlineSmall));
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QWidget* chipRow = nullptr;
    if (!chips.isEmpty()) {
        chipRow = new QWidget;
        chipRow->setObjectName(QStringLiteral("headlineChips"));
        auto* flow = new FlowLayout(chipRow);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* chip : chips)
            flow->addWidget(chip);
    }
    // The title has stretch 0 and the chips 1, so spare width goes to the chips and they start
    // right after the title.
    if (chipRow && place == ChipsAt::BesideTitle) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(name, 0, Qt::AlignVCenter);
        line->addWidget(chipRow, 1, Qt::AlignVCenter);
        column->addLayout(line);
    } else {
        column->addWidget(name);
        if (chipRow && place == ChipsAt::UnderTitle)
            column->addWidget(chipRow);
    }
    // An empty subtitle adds no label, which would otherwise still cost the column's 6 pixel
    // spacing.
    if (!subtitle.text.isEmpty()) {
        auto* line = makeLabel(subtitle.text);
        line->setObjectName(subtitle.objectName);
        line->setFont(textFont(TextRole::TitleMedium));
        line->setWordWrap(true);
        // Not selectable: setForeground's keeper must stay the label's only child object.
        bindToTheme(line, [line] { setForeground(line, scheme().onSurfaceVariant); });
        column->addWidget(line);
    }
    // Without a subtitle this gives the same order as UnderTitle.
    if (chipRow && place == ChipsAt::End)
        column->addWidget(chipRow);
    return block;
}

QWidget* makeCentred(QWidget* child)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below share the spare height, which centres the child vertically.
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
    // Equal stretch factors share out the spare width evenly, as far as each widget's size limits
    // allow.
    for (QWidget* widget : widgets)
        row->addWidget(widget, 1);
    return holder;
}

QWidget* makeDetailRows(const QList<std::pair<QString, QString>>& rows, int labelWidth, Qt::Alignment valueAlignment)
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // A minimum, not a fixed width: a label wider than `labelWidth` widens the column for all
    // rows, so the values still line up.
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [label, value] : rows) {
        auto* name = makeLabel(label);
        name->setFont(textFont(TextRole::BodyMedium, QFont::Medium));
        auto* text = makeLabel(value);
        text->setFont(textFont(TextRole::BodyMedium));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(name, row, 0, Qt::AlignTop | Qt::AlignLeft);
        // Aligned to the top so that a label stays level with the first line of a wrapped value.
        // `valueAlignment` should be horizontal only, because it is combined with AlignTop.
        grid->addWidget(text, row, 1, Qt::AlignTop | valueAlignment);
        ++row;
    }
    return holder;
}

// Nests the page in a centring widget inside the scroll area. `column` must not be null; the
// layout it receives belongs to the page and lives only as long as the scroll area does.
QScrollArea* makeScrollingColumn(QVBoxLayout** column)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("detailColumn"));
    // In a 1000 pixel wide view the page stays at 820 with 90 free on either side. The 16 pixel
    // margins then leave 788 for the sections.
    page->setMaximumWidth(820);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->setSpacing(12);
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(page);
    // The scroll area takes ownership of the centring widget and, being resizable, keeps it as
    // wide as the view. Setting the page directly would leave it without anything to centre it.
    scroll->setWidget(centring);
    *column = layout;
    return scroll;
}

} // namespace tallimor
