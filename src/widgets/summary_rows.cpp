/*
 * Builds a two-column grid from top to bottom, each addition going on a new line below the last.
 * Amount rows and totals share one path and are also kept in two parallel lists, whose common
 * index is what callers use to read or change a row later. Dividers and notes span both columns
 * and stay out of those lists.
 */
#include "widgets/summary_rows.h"

#include "widgets/app_theme.h"
#include "widgets/divider.h"
#include "widgets/money_text.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QGridLayout>
#include <QLabel>

namespace tallimor {

SummaryRows::SummaryRows(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("summaryRows"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(6);
    // Column 0 takes all the spare width, which keeps the amounts at the right edge.
    m_grid->setColumnStretch(0, 1);
}

int SummaryRows::addRow(const QString& label, qint64 cents) { return add(label, cents, false); }
int SummaryRows::addTotal(const QString& label, qint64 cents) { return add(label, cents, true); }

// The returned index is a place in the lists, not a grid line: a row, a divider and a total give 0
// and 1 for the two amounts, though the total sits two lines below the row.
int SummaryRows::add(const QString& label, qint64 cents, bool total)
{
    auto* name = makeLabel(label);
    auto* amount = new MoneyText(cents);
    const QFont font = total ? textFont(TextRole::TitleMedium, QFont::Bold) : textFont(TextRole::BodyMedium);
    name->setFont(font);
    amount->setFont(font);
    name->setObjectName(total ? QStringLiteral("summaryTotalLabel") : QStringLiteral("summaryLabel"));
    amount->setObjectName(total ? QStringLiteral("summaryTotal") : QStringLiteral("summaryAmount"));
    const int line = m_grid->rowCount();
    m_grid->addWidget(name, line, 0);
    m_grid->addWidget(amount, line, 1, Qt::AlignRight);
    // Both lists grow together, so one index finds a label and its amount.
    m_labels << name;
    m_amounts << amount;
    return int(m_amounts.size()) - 1;
}

void SummaryRows::addDivider()
{
    m_grid->addWidget(makeDivider(), m_grid->rowCount(), 0, 1, 2);
}

void SummaryRows::addNote(const QString& text)
{
    auto* note = makeLabel(text);
    note->setObjectName(QStringLiteral("summaryNote"));
    note->setWordWrap(true);
    note->setFont(textFont(TextRole::BodySmall));
    bindToTheme(note, [note] { setForeground(note, scheme().onSurfaceVariant); });
    m_grid->addWidget(note, m_grid->rowCount(), 0, 1, 2);
}

// Here and in the getters below, row must be an index from addRow or addTotal; QList::at requires
// one in range.
void SummaryRows::setAmount(int row, qint64 cents) { m_amounts.at(row)->setCents(cents); }
qint64 SummaryRows::amount(int row) const { return m_amounts.at(row)->cents(); }
QString SummaryRows::amountText(int row) const { return m_amounts.at(row)->text(); }
QString SummaryRows::label(int row) const { return m_labels.at(row)->text(); }

} // namespace tallimor
