#pragma once
#include "features/parts/invoice_card.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tallimor {

class KeptParts;
class ProviderContainer;
class SectionCard;
struct Invoice;

// One line of what a rental or sale billed: the item, what was billed for it, the amount.
struct BilledItemRow {
    QString itemId;
    QString name;
    QString detail;
    qint64 cents = 0;
};

// The card "Items" of a rental's or sale's page, empty until setBilledItems() fills it.
SectionCard* makeBilledItemsCard();
// A row per line of `rows`, each opening its item ("/inventory/<id>", handed to `open`),
// named `rowObjectName`. Rows of the items shown before are kept and given the new texts.
void setBilledItems(SectionCard* card, const QList<BilledItemRow>& rows, const QString& rowObjectName,
                    const std::function<void(const QString& location)>& open);

// What a rental or sale billed, as parts of its page: the card "Items", then the invoice's
// card (see InvoiceCard) when there is an invoice. `open` pushes a location.
struct Billing {
    QList<BilledItemRow> rows;
    QString rowObjectName;
    const std::optional<Invoice>* invoice = nullptr;
    InvoiceFigures figures = InvoiceFigures::Totals;
};
void showBilling(KeptParts& page, QWidget* screen, ProviderContainer& container, const Billing& billing,
                 const std::function<void(const QString& location)>& open);

} // namespace tallimor
