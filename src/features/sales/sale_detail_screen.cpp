/*
 * Shows one sale from a provider chosen by its id. The constructor registers that provider and
 * hands over two callbacks, one that draws the page and one that tells whether the sale is
 * missing. Each drawing opens the kept page, asks for its parts by key, fills them from the
 * current data and closes the page again, so texts are set outside the builders.
 */
#include "features/sales/sale_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "core/money_saturated.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "features/parts/billed_items_card.h"
#include "features/parts/invoice_card.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/sale_providers.h"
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
    // A price of 1250 cents times 3 gives 3750; a product too large for the bounds stops at the
    // nearer one instead of wrapping round.
    return Money::saturatedProduct({item.priceCents, item.quantity}, -Money::kMaxAmountCents, Money::kMaxAmountCents);
}

} // namespace

SaleDetailScreen::SaleDetailScreen(ProviderContainer& container, const QString& saleId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Sale"), QStringLiteral("Sale not found"), parent)
    , m_details(container.providers().sales().saleDetailsProvider(saleId))
{
    setObjectName(QStringLiteral("saleDetailScreen"));
    need(m_details);
    // Loaded data can still be an empty optional, which means no sale has this id; that case leads
    // to the "not found" view.
    showWhenLoaded([this] { render(); }, [this] { return !m_details->state().data()->has_value(); });
}

void SaleDetailScreen::render()
{
    // The first dereference reaches the loaded data, the second the sale inside its optional. Both
    // must be present, so this must not run before loading ends or for a missing sale.
    const SaleWithDetails& details = **m_details->state().data();
    const Sale& sale = details.sale;
    KeptParts& page = startKeptPage();

    auto* headline = page.part<Headline>(QStringLiteral("headline"), [] {
        return makeHeadline({QString(), QStringLiteral("customerName")}, {}, {QString(), QStringLiteral("saleDate")});
    });
    headline->setTitle(details.customerName);
    headline->setSubtitle(dates::formatDayDate(sale.saleDate));

    // Billing holds a pointer into `details`, not a copy of the invoice, so it is only good while
    // the provider's data stays in place.
    Billing billing{{}, QStringLiteral("saleLine"), &details.invoice, InvoiceFigures::Breakdown};
    for (const SaleItem& item : details.items)
        billing.rows.append({item.itemId, item.itemName, QStringLiteral("Qty ") + QString::number(item.quantity),
                             lineAmountCents(item)});
    showBilling(page, this, container(), billing, [this](const QString& location) { open(location); });

    // A sale without notes never asks for this part, so no empty card is built for it.
    if (!sale.notes.isEmpty()) {
        auto* notes = page.part<SectionCard>(QStringLiteral("notesSection"), [] {
            auto* text = makeLabel();
            text->setObjectName(QStringLiteral("saleNotes"));
            text->setWordWrap(true);
            text->setFont(textFont(TextRole::BodyMedium));
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto* card = new SectionCard(QStringLiteral("Notes"), text);
            card->setObjectName(QStringLiteral("notesSection"));
            return card;
        });
        // The cast holds because the builder above gives the card a QLabel as its child; change
        // both together.
        setShownText(static_cast<QLabel*>(notes->child()), sale.notes);
    }
    showKeptPage({});
}

} // namespace tallimor
