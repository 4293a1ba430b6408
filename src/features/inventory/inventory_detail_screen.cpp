/*
 * Shows one item and lets the owner change its status or delete it. The constructor names the
 * provider the page depends on and hands over `render`, which gets the loaded item. A render asks
 * for the page's parts by name, building them where needed, and then pours the item's current
 * values into them. Status changes and deletion are jobs for the repository on the database; they
 * leave the widgets alone, and the page shows what the provider delivers.
 */
#include "features/inventory/inventory_detail_screen.h"

#include "core/money.h"
#include "data/error_sentence.h"
#include "data/models/inventory_item.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "features/kit/route_parameters.h"
#include "features/parts/item_bookings_card.h"
#include "core/item_qr_payload.h"
#include "registry/providers.h"
#include "registry/inventory_providers.h"
#include "widgets/app_theme.h"
#include "widgets/card.h"
#include "widgets/chip_group.h"
#include "widgets/plain_label.h"
#include "widgets/qr_code_view.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QString rateText(const InventoryItem& item)
{
    // A rate of 0 or less reads "Not rented"; from 1 cent up the amount is followed by the label
    // of its unit.
    if (item.rentalRateCents < 1)
        return QStringLiteral("Not rented");
    return Money::format(item.rentalRateCents) + QLatin1Char(' ') + label(item.rateUnit);
}

QString skuText(const InventoryItem& item)
{
    // An empty SKU gives an empty subtitle instead of a bare "SKU ".
    return item.sku.isEmpty() ? QString() : QStringLiteral("SKU ") + item.sku;
}

// The name, status and SKU beside the item's QR code, which stays as long as the page does.
QWidget* makeTop(const QString& itemId)
{
    // Built from the id alone, with empty texts that `showTop` fills in. The QR code depends on
    // nothing but the id, so a new name or status never calls for a new one.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(makeHeadline({QString(), QStringLiteral("itemName")},
                                   {new StatusChip(QString(), ColorRole::of(ColorRole::Kind::Primary))},
                                   {QString(), QStringLiteral("itemSku")}, ChipsAt::UnderTitle),
                      1, Qt::AlignTop);

    auto* qrCard = new Card;
    auto* qrColumn = new QVBoxLayout(qrCard);
    qrColumn->setContentsMargins(8, 8, 8, 8);
    qrColumn->setSpacing(2);
    auto* qr = new QrCodeView(itemQrPayload(itemId));
    qr->setObjectName(QStringLiteral("itemQr"));
    qrColumn->addWidget(qr, 0, Qt::AlignHCenter);
    auto* caption = makeLabel(QStringLiteral("Scan to open"));
    caption->setFont(textFont(TextRole::BodySmall));
    caption->setAlignment(Qt::AlignHCenter);
    // Bound to the theme instead of set once, so that the caption takes its colour from the scheme
    // in force.
    bindToTheme(caption, [caption] { setForeground(caption, scheme().onSurfaceVariant); });
    qrColumn->addWidget(caption);
    layout->addWidget(qrCard, 0, Qt::AlignTop);
    return row;
}

void showTop(QWidget* top, const InventoryItem& item)
{
    // Finds the widgets by type, so `top` must come from `makeTop`: without a Headline that has a
    // StatusChip inside it, findChild returns null and the calls below would crash. A second
    // Headline in the row would make the match ambiguous.
    auto* headline = top->findChild<Headline*>();
    headline->setTitle(item.name);
    headline->setSubtitle(skuText(item));
    headline->findChild<StatusChip*>()->setStatus(label(item.status), ColorRole::of(item.status));
}

} // namespace

InventoryDetailScreen::InventoryDetailScreen(ProviderContainer& container, const QString& itemId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Item"), QStringLiteral("Item not found"), parent), m_itemId(itemId)
{
    setObjectName(QStringLiteral("inventoryDetailScreen"));
    addEditAction(QStringLiteral("editItem"), locationOf(QStringLiteral("/inventory/"), itemId) + QStringLiteral("/edit"));
    runner()->setErrorSubject(HeldRecord::Item);
    AsyncProvider<std::optional<InventoryItem>>* entry = container.providers().inventory().inventoryItemProvider(itemId);
    need(entry);
    // The first star follows the pointer from `data()`, the second opens the optional. That is
    // valid only for an item that exists, so the second function reports an empty optional as "not
    // found".
    showWhenLoaded([this, entry] { render(**entry->state().data()); },
                   [entry] { return !entry->state().data()->has_value(); });
}

void InventoryDetailScreen::render(const InventoryItem& item)
{
    // Kept for the question in `_delete`, which is asked long after this call and its `item`
    // reference have ended.
    m_itemName = item.name;
    KeptParts& page = startKeptPage();
    // Only the making of the top is left to the part; `showTop` stands outside it and so runs at
    // every render.
    showTop(page.part<QWidget>(QStringLiteral("top"), [this] { return makeTop(m_itemId); }), item);

    // Missing values are treated differently: an empty category gets a dash, an empty location
    // gets no row, and a sale price under 1 cent reads "Not for sale", while a deposit of 0 is
    // still shown as an amount.
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Category"), item.category.isEmpty() ? QStringLiteral("\u2014") : item.category},
        {QStringLiteral("Quantity"), QString::number(item.quantity)},
        {QStringLiteral("Condition"), item.condition},
        {QStringLiteral("Rental rate"), rateText(item)},
        {QStringLiteral("Sale price"),
         item.salePriceCents < 1 ? QStringLiteral("Not for sale") : Money::format(item.salePriceCents)},
        {QStringLiteral("Deposit"), Money::format(item.depositCents)},
    };
    if (!item.location.isEmpty())
        rows.append({QStringLiteral("Location"), item.location});
    auto* details = page.part<SectionCard>(QStringLiteral("details"),
                                           [] { return new SectionCard(QStringLiteral("Details"), new DetailRows); });
    // The unchecked cast holds because the builder above gives the card a DetailRows as its child;
    // change the two together. The notes and status cards below follow the same pattern.
    static_cast<DetailRows*>(details->child())->setRows(rows);
    // A sold item asks for no bookings strip.
    if (item.status != ItemStatus::sold) {
        // The strip follows its own provider; only the item's status (today's ring) is
        // taken at build, so a change of status builds it again.
        page.part<ItemBookingsCard>(QStringLiteral("bookings"), name(item.status), [this, item] {
            return new ItemBookingsCard(container(), item, [this](const QString& location) { open(location); });
        });
    }

    if (!item.notes.isEmpty()) {
        auto* notes = page.part<SectionCard>(QStringLiteral("notes"), [] {
            auto* text = makeLabel();
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            return new SectionCard(QStringLiteral("Notes"), text);
        });
        setShownText(static_cast<QLabel*>(notes->child()), item.notes);
    }

    auto* statusCard = page.part<SectionCard>(QStringLiteral("changeStatus"), [this] {
        auto* chips = new ChipGroup(ChipGroup::Arrangement::Wrap);
        chips->setObjectName(QStringLiteral("changeStatus"));
        // Chips are added in the order of `enumValues`, so a chip's index is its status's position
        // there. Both the selection below and `_changeStatus` count on this.
        for (const ItemStatus status : enumValues<ItemStatus>())
            chips->addChip(label(status));
        connect(chips, &ChipGroup::chipClicked, this, &InventoryDetailScreen::_changeStatus);
        return new SectionCard(QStringLiteral("Change status"), chips);
    });
    auto* chips = static_cast<ChipGroup*>(statusCard->child());
    // Set at every render, so the selected chip is the stored status and not merely the last one
    // clicked.
    chips->selectOnly(int(enumValues<ItemStatus>().indexOf(item.status)));

    QPushButton* remove = deletePart(page, QStringLiteral("Delete item"), QStringLiteral("deleteItem"), [this] { _delete(); });
    showKeptPage({chips, remove});
}

void InventoryDetailScreen::_changeStatus(int statusIndex)
{
    // `at` needs an index within the list, which holds as long as the chips are made from the same
    // `enumValues`.
    const ItemStatus status = enumValues<ItemStatus>().at(statusIndex);
    Providers& providers = container().providers();
    // The job copies the id and status and holds no pointer to the screen, so it does not depend
    // on the page still being open when it runs.
    runner()->runVoid([&providers, id = m_itemId, status] {
        return providers.onDatabase(providers.inventoryRepoProvider, [id, status](InventoryRepository& repository) {
            repository.setStatus(id, status, QStringLiteral("Manual change"));
        });
    });
}

void InventoryDetailScreen::_delete()
{
    Providers& providers = container().providers();
    // The question quotes the name from the last render, but the job removes by id, so an item
    // renamed in the meantime is still the one deleted.
    confirmAndRun({QStringLiteral("Delete item?"),
                   QStringLiteral("This removes \"") + m_itemName
                       + QStringLiteral("\" and its status history. Past rentals and invoices are kept."),
                   QStringLiteral("Delete"), true, true},
                  [&providers, id = m_itemId] {
                      return providers.onDatabase(providers.inventoryRepoProvider,
                                                  [id](InventoryRepository& repository) { repository.remove(id); });
                  });
}

} // namespace tallimor
