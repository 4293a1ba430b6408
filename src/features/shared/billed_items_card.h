#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace tallimor {

class SectionCard;

// One line of what a rental or sale billed: the item, what was billed for it, the amount.
struct BilledItemRow {
    QString itemId;
    QString name;
    QString detail;
    qint64 cents = 0;
};

// The card "Items" of a rental's or sale's page: a row per line, each opening its item
// ("/inventory/<id>", handed to `open`). Rows are named `rowObjectName`.
SectionCard* makeBilledItemsCard(const QList<BilledItemRow>& rows, const QString& rowObjectName,
                                 const std::function<void(const QString& location)>& open);

} // namespace tallimor
