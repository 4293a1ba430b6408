#include "features/sales/sale_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "features/common/detail_parts.h"
#include "features/common/route_parameters.h"
#include "features/shared/invoice_card.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/history_row.h"
#include "widgets/money_text.h"
#include "widgets/section_card.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

// Price × quantity as stored; a row another program wrote beyond the bounds shows clamped.
qint64 lineAmountCents(const SaleItem& item)
{
    const __int128 amount = static_cast<__int128>(item.priceCents) * item.quantity;
    return static_cast<qint64>(std::clamp<__int128>(amount, -Money::kMaxAmountCents, Money::kMaxAmountCents));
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

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    for (const SaleItem& item : details.items) {
        auto* row = new HistoryRow(item.itemName, QStringLiteral("Qty ") + QString::number(item.quantity));
        row->setObjectName(QStringLiteral("saleLine"));
        row->addTrailing(new MoneyText(lineAmountCents(item)));
        connect(row, &QAbstractButton::clicked, this,
                [this, id = item.itemId] { open(locationOf(QStringLiteral("/inventory/"), id)); });
        lineColumn->addWidget(row);
    }
    auto* items = new SectionCard(QStringLiteral("Items"), lines);
    items->setObjectName(QStringLiteral("itemsSection"));
    column->addWidget(items);

    if (const std::optional<Invoice>& invoice = details.invoice)
        column->addWidget(makeInvoiceCard(this, container(), *invoice, InvoiceFigures::Breakdown,
                                          [this](const QString& location) { open(location); }));

    if (!sale.notes.isEmpty()) {
        auto* text = new QLabel(sale.notes);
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
