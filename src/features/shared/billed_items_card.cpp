/*
 * Turns billed lines into a card of clickable rows, in the order given, and hands the location of
 * a clicked row's item to the caller; no lines give a card without rows.
 */
#include "features/shared/billed_items_card.h"

#include "features/common/route_parameters.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"

#include <QVBoxLayout>

namespace tallimor {

SectionCard* makeBilledItemsCard(const QList<BilledItemRow>& rows, const QString& rowObjectName,
                                 const std::function<void(const QString& location)>& open)
{
    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    for (const BilledItemRow& line : rows) {
        auto* row = new HistoryRow(line.name, line.detail);
        row->setObjectName(rowObjectName);
        row->addTrailing(new MoneyText(line.cents));
        // The function and the id are copied because clicks come after this call has returned.
        // `open` must hold a function, as calling an empty one throws.
        QObject::connect(row, &QAbstractButton::clicked, row,
                         [open, id = line.itemId] { open(locationOf(QStringLiteral("/inventory/"), id)); });
        lineColumn->addWidget(row);
    }
    auto* items = new SectionCard(QStringLiteral("Items"), lines);
    items->setObjectName(QStringLiteral("itemsSection"));
    return items;
}

} // namespace tallimor
