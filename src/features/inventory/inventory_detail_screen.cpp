#include "features/inventory/inventory_detail_screen.h"

#include "core/money.h"
#include "data/error_sentence.h"
#include "data/models/inventory_item.h"
#include "data/repositories/inventory_repository.h"
#include "features/common/action_runner.h"
#include "features/common/detail_parts.h"
#include "features/common/route_parameters.h"
#include "features/reservations/item_bookings_card.h"
#include "features/scan/item_qr_payload.h"
#include "registry/providers.h"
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
    if (item.rentalRateCents < 1)
        return QStringLiteral("Not rented");
    return Money::format(item.rentalRateCents) + QLatin1Char(' ') + label(item.rateUnit);
}

QWidget* headline(const InventoryItem& item)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const NamedText sku{item.sku.isEmpty() ? QString() : QStringLiteral("SKU ") + item.sku, QStringLiteral("itemSku")};
    layout->addWidget(makeHeadline({item.name, QStringLiteral("itemName")},
                                   {new StatusChip(label(item.status), ColorRole::of(item.status))}, sku,
                                   ChipsAt::UnderTitle),
                      1, Qt::AlignTop);

    auto* qrCard = new Card;
    auto* qrColumn = new QVBoxLayout(qrCard);
    qrColumn->setContentsMargins(8, 8, 8, 8);
    qrColumn->setSpacing(2);
    auto* qr = new QrCodeView(itemQrPayload(item.id));
    qr->setObjectName(QStringLiteral("itemQr"));
    qrColumn->addWidget(qr, 0, Qt::AlignHCenter);
    auto* caption = makeLabel(QStringLiteral("Scan to open"));
    caption->setFont(textFont(TextRole::BodySmall));
    caption->setAlignment(Qt::AlignHCenter);
    bindToTheme(caption, [caption] { setForeground(caption, scheme().onSurfaceVariant); });
    qrColumn->addWidget(caption);
    layout->addWidget(qrCard, 0, Qt::AlignTop);
    return row;
}

} // namespace

InventoryDetailScreen::InventoryDetailScreen(ProviderContainer& container, const QString& itemId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Item"), QStringLiteral("Item not found"), parent), m_itemId(itemId)
{
    setObjectName(QStringLiteral("inventoryDetailScreen"));
    addEditAction(QStringLiteral("editItem"), locationOf(QStringLiteral("/inventory/"), itemId) + QStringLiteral("/edit"));
    runner()->setErrorSubject(HeldRecord::Item);
    AsyncProvider<std::optional<InventoryItem>>* entry = container.providers().inventoryItemProvider(itemId);
    need(entry);
    showWhenLoaded([this, entry] { render(**entry->state().data()); },
                   [entry] { return !entry->state().data()->has_value(); });
}

void InventoryDetailScreen::render(const InventoryItem& item)
{
    m_itemName = item.name;
    QVBoxLayout* column = startPage();
    column->addWidget(headline(item));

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
    column->addWidget(new SectionCard(QStringLiteral("Details"), makeDetailRows(rows)));
    if (item.status != ItemStatus::sold)
        column->addWidget(new ItemBookingsCard(container(), item, [this](const QString& location) { open(location); }));

    if (!item.notes.isEmpty()) {
        auto* notes = makeLabel(item.notes);
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(new SectionCard(QStringLiteral("Notes"), notes));
    }

    auto* chips = new ChipGroup(ChipGroup::Arrangement::Wrap);
    chips->setObjectName(QStringLiteral("changeStatus"));
    for (const ItemStatus status : enumValues<ItemStatus>())
        chips->addChip(label(status));
    chips->selectOnly(int(enumValues<ItemStatus>().indexOf(item.status)));
    connect(chips, &ChipGroup::chipClicked, this, &InventoryDetailScreen::_changeStatus);
    column->addWidget(new SectionCard(QStringLiteral("Change status"), chips));

    auto* remove = makeDeleteButton(QStringLiteral("Delete item"));
    remove->setObjectName(QStringLiteral("deleteItem"));
    connect(remove, &QPushButton::clicked, this, &InventoryDetailScreen::_delete);
    column->addWidget(remove, 0, Qt::AlignLeft);
    column->addStretch();
    showPage({chips, remove});
}

void InventoryDetailScreen::_changeStatus(int statusIndex)
{
    const ItemStatus status = enumValues<ItemStatus>().at(statusIndex);
    Providers& providers = container().providers();
    runner()->runVoid([&providers, id = m_itemId, status] {
        return providers.onDatabase(providers.inventoryRepoProvider, [id, status](InventoryRepository& repository) {
            repository.setStatus(id, status, QStringLiteral("Manual change"));
        });
    });
}

void InventoryDetailScreen::_delete()
{
    Providers& providers = container().providers();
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
