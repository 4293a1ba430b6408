/*
 * Fills the billing part of a page so that it can be shown again with new data without rebuilding
 * its widgets. showBilling() takes the items card from the page's kept parts, passes it to
 * setBilledItems(), and adds the invoice card when there is an invoice. Inside the items card a
 * second set of kept parts holds the rows, so each level reuses its own widgets.
 */
#include "features/parts/billed_items_card.h"

#include "data/models/invoice.h"
#include "features/kit/kept_parts.h"
#include "features/kit/route_parameters.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"

#include <QVBoxLayout>

namespace tallimor {

SectionCard* makeBilledItemsCard()
{
    // This widget becomes the card's child, which setBilledItems() later fetches with child() to
    // keep the rows in.
    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    auto* items = new SectionCard(QStringLiteral("Items"), lines);
    items->setObjectName(QStringLiteral("itemsSection"));
    return items;
}

void setBilledItems(SectionCard* card, const QList<BilledItemRow>& rows, const QString& rowObjectName,
                    const std::function<void(const QString& location)>& open)
{
    KeptParts* kept = KeptParts::of(card->child());
    kept->begin();
    for (const BilledItemRow& line : rows) {
        // Keyed by the item its click opens.
        auto* row = kept->part<HistoryRow>(line.itemId, [&] {
            auto* made = new HistoryRow(line.name, line.detail);
            made->setObjectName(rowObjectName);
            made->addTrailing(new MoneyText(line.cents));
            // The id is copied because `line` refers into `rows`, which need not exist when the
            // click comes. An item "A/7" opens "/inventory/A%2F7".
            QObject::connect(made, &QAbstractButton::clicked, made,
                             [open, id = line.itemId] { open(locationOf(QStringLiteral("/inventory/"), id)); });
            return made;
        });
        // A kept row does not go through the maker above, so its texts and amount are set here on
        // each pass.
        row->setTitle(line.name);
        row->setSubtitle(line.detail);
        row->findChild<MoneyText*>()->setCents(line.cents);
    }
    kept->end();
}

void showBilling(KeptParts& page, QWidget* screen, ProviderContainer& container, const Billing& billing,
                 const std::function<void(const QString& location)>& open)
{
    setBilledItems(page.part<SectionCard>(QStringLiteral("itemsSection"), &makeBilledItemsCard), billing.rows,
                   billing.rowObjectName, open);
    // Two things can be absent: the pointer, when no invoice was passed, and the value it points
    // to. Both are tested before the double dereference below.
    if (billing.invoice && billing.invoice->has_value()) {
        page.part<InvoiceCard>(QStringLiteral("invoiceSection"), [&] {
                return new InvoiceCard(screen, container, billing.figures, open);
            })->setInvoice(**billing.invoice);
    }
}

} // namespace tallimor
