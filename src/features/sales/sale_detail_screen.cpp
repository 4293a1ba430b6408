#include "features/sales/sale_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "core/money_saturated.h"
#include "features/common/detail_parts.h"
#include "features/shared/billed_items_card.h"
#include "features/shared/invoice_card.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// Price × quantity as stored; a row another program wrote beyond the bounds shows clamped.
qint64 lineAmountCents(const SaleItem& item)
{
    return Money::saturatedProduct({item.priceCents, item.quantity}, -Money::kMaxAmountCents, Money::kMaxAmountCents);
}

} // namespace

SaleDetailScreen::SaleDetailScreen(ProviderContainer& container, const QString& saleId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Sale"), QStringLiteral("Sale not found"), parent)
    , m_details(container.providers().saleDetailsProvider(saleId))
{
    setObjectName(QStringLiteral("saleDetailScreen"));
    need(m_details);
    showWhenLoaded([this] { render(); }, [this] { return !m_details->state().data()->has_value(); });
}

void SaleDetailScreen::render()
{
    const SaleWithDetails& details = **m_details->state().data();
    const Sale& sale = details.sale;
    QVBoxLayout* column = startPage();

    column->addWidget(makeHeadline({details.customerName, QStringLiteral("customerName")}, {},
                                   {dates::formatDayDate(sale.saleDate), QStringLiteral("saleDate")}));

    QList<BilledItemRow> rows;
    for (const SaleItem& item : details.items)
        rows.append({item.itemId, item.itemName, QStringLiteral("Qty ") + QString::number(item.quantity),
                     lineAmountCents(item)});
    column->addWidget(makeBilledItemsCard(rows, QStringLiteral("saleLine"),
                                          [this](const QString& location) { open(location); }));

    if (const std::optional<Invoice>& invoice = details.invoice)
        column->addWidget(makeInvoiceCard(this, container(), *invoice, InvoiceFigures::Breakdown,
                                          [this](const QString& location) { open(location); }));

    if (!sale.notes.isEmpty()) {
        auto* text = makeLabel(sale.notes);
        text->setObjectName(QStringLiteral("saleNotes"));
        text->setWordWrap(true);
        text->setFont(textFont(TextRole::BodyMedium));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* notes = new SectionCard(QStringLiteral("Notes"), text);
        notes->setObjectName(QStringLiteral("notesSection"));
        column->addWidget(notes);
    }
    column->addStretch();
    showPage({});
}

} // namespace tallimor
