/*
 * Lists the items a form may add, in one sheet for several kinds of form. The kind settles the
 * texts, the tiles, which items the repository offers and the tables watched. Pages come from the
 * reader on the database thread and pass through the sheet's search filter; a chosen row ends in
 * choose, which stores the item as the answer and closes the sheet. For a reservation the reader
 * also writes availability lines into a table that the tile function reads.
 */
#include "features/parts/item_picker.h"

#include "core/clock.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/reservation_repository.h"
#include "features/parts/reservation_texts.h"
#include "features/parts/picker_tiles.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QString titleOf(ItemSheet kind)
{
    return kind == ItemSheet::Sale ? QStringLiteral("Add item to sale") : QStringLiteral("Add item");
}

QString searchHintOf(ItemSheet kind)
{
    return kind == ItemSheet::RentalCheckout ? QStringLiteral("Search available items") : QStringLiteral("Search");
}

ItemOffer offerOf(ItemSheet kind)
{
    switch (kind) {
    case ItemSheet::RentalCheckout: return ItemOffer::Rental;
    case ItemSheet::Sale: return ItemOffer::Sale;
    case ItemSheet::Reservation: return ItemOffer::Reservation;
    }
    // The three kinds above have returned already; any other value is treated as a rental.
    return ItemOffer::Rental;
}

// A reservation's sheet reads what each page's items have free on the days with the page,
// in the same read on the database thread; the tiles, built right after in that read, take
// their line from it. Nothing else touches it.
using OfferLines = std::shared_ptr<QHash<QString, QString>>;

} // namespace

QString ItemPicker::nothingOfferedText(ItemSheet kind)
{
    switch (kind) {
    case ItemSheet::Sale: return QStringLiteral("No sellable items. Set a sale price on an item first.");
    case ItemSheet::Reservation: return QStringLiteral("No rentable items. Add items first.");
    case ItemSheet::RentalCheckout: break;
    }
    return QStringLiteral("No available rentable items. Add items first.");
}

ItemPicker::ItemPicker(ProviderContainer& container, ItemSheet kind, const QStringList& idsAlreadyOnForm,
                       PickAnswer<InventoryItem>::Callback onChosen, QWidget* parent,
                       const std::optional<OfferDays>& days)
    : PickerSheet(titleOf(kind), searchHintOf(kind), kListMaxHeight, parent)
    , m_answer(std::move(onChosen))
{
    setObjectName(QStringLiteral("itemPicker"));
    Providers& providers = container.providers();
    // Both the reader and the tile function hold this pointer, so the table lives until the last
    // of them is gone.
    const auto lines = std::make_shared<QHash<QString, QString>>();
    PagedListModel<InventoryItem>::TileOf tileOf = kind == ItemSheet::Sale ? &saleOfferTile : &rentalOfferTile;
    // An item without an entry gets an empty line, which is the case for all of them when no days
    // were given.
    if (kind == ItemSheet::Reservation)
        tileOf = [lines](const InventoryItem& item) { return reservationOfferTile(item, lines->value(item.id)); };
    m_model = new PagedListModel<InventoryItem>(providers.appDatabase(), &providers.refreshTickProvider,
                                                &InventoryRepository::cursorOf, tileOf, this);
    // SKU and category are not searched: the name alone.
    setSource(m_model,
              [this](int row, const QString& search) { return containsLowered(m_model->recordAt(row).name, search); });
    // The search looks only at rows already in the model, so without this a match on a page not
    // yet loaded would be missed.
    m_model->setLoadsEverything(true);
    // The items, whether a running rental holds them, and for a reservation who books them.
    QStringList tables{QStringLiteral("inventory_items"), QStringLiteral("rental_items"), QStringLiteral("rentals")};
    if (kind == ItemSheet::Reservation)
        tables << QStringLiteral("reservations") << QStringLiteral("reservation_items");
    m_model->setSourceTables(tables);
    // The captures are copies because the reader runs after the constructor has returned, when the
    // caller's list of ids and its days may no longer exist.
    m_model->setReader([repository = providers.inventoryRepoProvider.get(), offer = offerOf(kind),
                        reservations = providers.reservationRepoProvider.get(), days, lines,
                        excluded = idsAlreadyOnForm](const std::optional<PageCursor>& after, int limit) {
        QList<InventoryItem> items = repository->offerPage(offer, excluded, after, limit);
        if (offer == ItemOffer::Reservation && days && !items.isEmpty()) {
            QStringList ids;
            for (const InventoryItem& item : items)
                ids.append(item.id);
            // Inserting replaces an item's earlier line, so a page read again after a booking
            // changed brings its new availability.
            for (const ItemAvailability& free :
                 reservations->availability(ids, days->stretch, days->excludeReservation, Clock::now().date()))
                lines->insert(free.itemId, availabilityLine(free, 1, days->stretch));
        }
        return items;
    });

    // Only a sale creates this label, and _showWhetherAnyMatch uses it without a check, so that
    // method must stay connected and called in this branch alone.
    if (kind == ItemSheet::Sale) {
        m_noMatches = makeLabel(QStringLiteral("No matching items."));
        m_noMatches->setObjectName(QStringLiteral("noMatchingItems"));
        m_noMatches->setFont(textFont(TextRole::BodyMedium));
        m_noMatches->setContentsMargins(0, 8, 0, 8);
        bindToTheme(m_noMatches, [label = m_noMatches] { setForeground(label, scheme().onSurfaceVariant); });
        column()->addWidget(m_noMatches);
        // Loading pages and typing a search both change the filtered rows, and a model may
        // announce that in any of these four ways.
        connect(filter(), &QAbstractItemModel::rowsInserted, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::rowsRemoved, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::modelReset, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::layoutChanged, this, &ItemPicker::_showWhetherAnyMatch);
        // Called once directly, since the connections only tell of later changes.
        _showWhetherAnyMatch();
    }
    column()->addStretch(1);
}

void ItemPicker::choose(int sourceRow)
{
    // The row counts in the model and not in the filtered list: with a search on, the first row
    // shown may be row 7 here. The answer is stored before the sheet closes, so that it is in
    // place by then.
    m_answer.setChosen(m_model->recordAt(sourceRow));
    closeSheet();
}

void ItemPicker::_showWhetherAnyMatch()
{
    // Counted after the filter, so a search that hits nothing and an offer with no items both hide
    // the list and show the label.
    const bool any = filter()->rowCount() > 0;
    listView()->setVisible(any);
    m_noMatches->setVisible(!any);
}

} // namespace tallimor
