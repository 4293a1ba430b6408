/*
 * Shows a list of item lines as rows with quantity buttons, an amount and a remove button. Data
 * comes in through setLines(), which stores the list, makes rows that are lacking and fills or
 * hides each one. The buttons change nothing themselves: they emit a request with the line's
 * index, and the row looks different only once the owner calls setLines() again. Rows are reused
 * by position and never deleted here, so there may be more rows than lines.
 */
#include "widgets/item_lines_editor.h"

#include "core/money.h"
#include "core/money_bounds.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/money_text.h"
#include "widgets/plain_label.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

constexpr qint64 kRoomyAmountCents = 9'999'999; // USD99,999.99

// A line without a maximum gets the general one, and a larger maximum is cut to it. With a maximum
// of 5, "+" works at quantity 4 and is off at 5.
qint64 upperBound(const ItemLineView& line)
{
    return std::min(line.maxQuantity.value_or(Money::kMaxQuantity), Money::kMaxQuantity);
}

QColor toneColor(ColorRole tone) { return tone.isSet() ? roleColor(tone) : scheme().onSurfaceVariant; }

} // namespace

// The widgets belong to Qt's parent tree, and these are plain pointers to them. The two tones are
// kept so that a theme change can recolour the row without its line.
struct ItemLinesEditor::Row {
    QWidget* widget;
    QLabel* name;
    QLabel* detail;
    QLabel* note;
    ColorRole detailTone;
    ColorRole noteTone;
    QToolButton* decrease;
    QLabel* quantity;
    QToolButton* increase;
    MoneyText* amount;
    QToolButton* remove;
};

void ItemLinesEditor::restyleRow(Row& row)
{
    setForeground(row.detail, toneColor(row.detailTone));
    setForeground(row.note, toneColor(row.noteTone));
}

ItemLinesEditor::ItemLinesEditor(const QString& emptyText, QWidget* parent)
    : QWidget(parent)
    , m_empty(makeLabel(emptyText))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("itemLinesEditor"));
    m_empty->setObjectName(QStringLiteral("itemLinesEmpty"));
    m_empty->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(m_empty, [this] { setForeground(m_empty, scheme().onSurfaceVariant); });
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_column->addWidget(m_empty);
}

QWidget* ItemLinesEditor::row(int index) const
{
    // The bound is the number of lines, not of rows: after going from five lines to two, row(3) is
    // null although a hidden row still exists there.
    return index >= 0 && index < m_lines.size() ? m_rows.at(index)->widget : nullptr;
}

void ItemLinesEditor::setLines(const QList<ItemLineView>& lines)
{
    // The button handlers read this copy, so it has to match what the rows show.
    m_lines = lines;
    // Rows are only ever added. Going from three lines to one fills row 0 and hides rows 1 and 2,
    // ready for later use.
    while (m_rows.size() < lines.size())
        m_rows << makeRow(int(m_rows.size()));
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row& row = *m_rows[i];
        const bool shown = i < lines.size();
        if (shown)
            showLine(row, lines[i]);
        row.widget->setVisible(shown);
    }
    m_empty->setVisible(lines.isEmpty());
}

ItemLinesEditor::Row* ItemLinesEditor::makeRow(int index)
{
    // The values go in by position and must follow the field order of Row. Several neighbours
    // share a type, so a swap would compile and put text in the wrong label.
    auto* row = new Row{new QWidget,
                        makeLabel(),
                        makeLabel(),
                        makeLabel(),
                        {},
                        {},
                        makeIconButton(QStringLiteral("remove_circle_outline"), QStringLiteral("One fewer")),
                        makeLabel(),
                        makeIconButton(QStringLiteral("add_circle_outline"), QStringLiteral("One more")),
                        new MoneyText,
                        makeIconButton(QStringLiteral("close"), QStringLiteral("Remove"))};
    row->widget->setObjectName(QStringLiteral("itemLine"));
    row->name->setObjectName(QStringLiteral("lineName"));
    row->name->setFont(textFont(TextRole::TitleSmall));
    row->detail->setObjectName(QStringLiteral("lineDetail"));
    row->detail->setFont(textFont(TextRole::BodySmall));
    row->quantity->setObjectName(QStringLiteral("lineQuantity"));
    row->quantity->setAlignment(Qt::AlignCenter);
    // Room for three digits keeps "−" and "+" from shifting when a quantity goes from 9 to 10 or
    // from 99 to 100.
    row->quantity->setMinimumWidth(row->quantity->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    row->decrease->setObjectName(QStringLiteral("decreaseQuantity"));
    row->increase->setObjectName(QStringLiteral("increaseQuantity"));
    row->remove->setObjectName(QStringLiteral("removeLine"));
    row->amount->setObjectName(QStringLiteral("lineAmount"));
    // Room for a large amount, so "−", the quantity and "+" stay put whatever it reads.
    row->amount->setMinimumWidth(moneyTextWidth(Money::format(kRoomyAmountCents), row->amount->font()));
    row->note->setObjectName(QStringLiteral("lineNote"));
    row->note->setFont(textFont(TextRole::BodySmall));
    row->note->hide();
    // One binding on the detail label recolours the note too. It captures the Row's address, which
    // stays the same as m_rows grows because each Row is allocated by itself; the Row must live as
    // long as this binding can run.
    bindToTheme(row->detail, [row] { restyleRow(*row); });

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(row->name);
    text->addWidget(row->detail);
    text->addWidget(row->note);
    auto* layout = new QHBoxLayout(row->widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(text, 1);
    layout->addWidget(row->decrease);
    layout->addWidget(row->quantity);
    layout->addWidget(row->increase);
    layout->addWidget(row->amount);
    layout->addWidget(row->remove);
    // This gives the row its parent before setLines() makes it visible; a widget shown without one
    // would open as a window.
    m_column->addWidget(row->widget);

    // The row's place is fixed: row `index` always shows line `index`.
    connect(row->decrease, &QToolButton::clicked, this, [this, index] {
        // The line is looked up at the moment of the click, so the latest setLines() counts. One
        // is the lowest quantity reachable here; taking the line away is left to the remove
        // button.
        if (index < m_lines.size() && m_lines[index].quantity >= 2)
            Q_EMIT decreaseRequested(index);
    });
    connect(row->increase, &QToolButton::clicked, this, [this, index] {
        // The same limit as in showLine(), checked again before the request goes out.
        if (index < m_lines.size() && m_lines[index].quantity < upperBound(m_lines[index]))
            Q_EMIT increaseRequested(index);
    });
    connect(row->remove, &QToolButton::clicked, this, [this, index] {
        if (index < m_lines.size())
            Q_EMIT removeRequested(index);
    });
    return row;
}

// The row may have shown another line before, so each part that depends on the line is set again,
// including those that end up hidden.
void ItemLinesEditor::showLine(Row& row, const ItemLineView& line)
{
    setShownText(row.name, line.name);
    setShownText(row.detail, line.detail);
    row.detail->setVisible(!line.detail.isEmpty());
    row.quantity->setText(QString::number(line.quantity));
    row.decrease->setEnabled(line.quantity >= 2);
    row.increase->setEnabled(line.quantity < upperBound(line));
    setShownText(row.note, line.note);
    row.note->setVisible(!line.note.isEmpty());
    row.detailTone = line.detailTone;
    row.noteTone = line.noteTone;
    // This has to follow the two tone assignments, or the labels would keep the previous line's
    // colours.
    restyleRow(row);
    row.amount->setVisible(line.amountCents.has_value());
    // Without an amount the label is hidden, so the 0 put in its place is not seen.
    row.amount->setCents(line.amountCents.value_or(0));
    // The button shows only an icon; the item's name lets a screen reader tell one row's button
    // from the next.
    row.remove->setAccessibleName(QStringLiteral("Remove ") + line.name);
}

} // namespace tallimor
