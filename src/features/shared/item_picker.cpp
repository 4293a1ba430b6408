/*
 * Lists the items that can be added to a sale or rental form and hands back the chosen one. A
 * paged model reads the offers from the inventory repository, and the sheet's filter narrows them
 * by name. choose stores the record in m_answer and closes the sheet; if nothing was chosen, the
 * answer is empty. A kind other than Sale is treated as a rental.
 */
#include "features/shared/item_picker.h"

#include "data/repositories/inventory_repository.h"
#include "features/shared/picker_tiles.h"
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
    return kind == ItemSheet::Sale ? QStringLiteral("Search") : QStringLiteral("Search available items");
}

} // namespace

QString ItemPicker::nothingOfferedText(ItemSheet kind)
{
    return kind == ItemSheet::Sale ? QStringLiteral("No sellable items. Set a sale price on an item first.")
                                   : QStringLiteral("No available rentable items. Add items first.");
}

ItemPicker::ItemPicker(ProviderContainer& container, ItemSheet kind, const QStringList& idsAlreadyOnForm,
                       PickAnswer<InventoryItem>::Callback onChosen, QWidget* parent)
    : PickerSheet(titleOf(kind), searchHintOf(kind), kListMaxHeight, parent)
    , m_answer(std::move(onChosen))
{
    setObjectName(QStringLiteral("itemPicker"));
    Providers& providers = container.providers();
    m_model = new PagedListModel<InventoryItem>(providers.appDatabase(), &providers.refreshTickProvider,
                                                &InventoryRepository::cursorOf,
                                                kind == ItemSheet::Sale ? &saleOfferTile : &rentalOfferTile, this);
    // SKU and category are not searched: the name alone.
    setSource(m_model,
              [this](int row, const QString& search) { return containsLowered(m_model->recordAt(row).name, search); });
    // The search looks only at rows already in the model, so an item on a page not yet loaded
    // could not be found.
    m_model->setLoadsEverything(true);
    // The items, and for a sale whether a running rental holds them.
    m_model->setSourceTables({QStringLiteral("inventory_items"), QStringLiteral("rental_items"), QStringLiteral("rentals")});
    const ItemOffer offer = kind == ItemSheet::Sale ? ItemOffer::Sale : ItemOffer::Rental;
    // The reader runs after the constructor has returned, so it holds its own copy of the excluded
    // ids. They are those on the form when the sheet was made.
    m_model->setReader([repository = providers.inventoryRepoProvider.get(), offer,
                        excluded = idsAlreadyOnForm](const std::optional<PageCursor>& after, int limit) {
        return repository->offerPage(offer, excluded, after, limit);
    });

    // Only a sale has the "no matching" line, so _showWhetherAnyMatch, which uses it, is connected
    // and called only in here.
    if (kind == ItemSheet::Sale) {
        m_noMatches = makeLabel(QStringLiteral("No matching items."));
        m_noMatches->setObjectName(QStringLiteral("noMatchingItems"));
        m_noMatches->setFont(textFont(TextRole::BodyMedium));
        m_noMatches->setContentsMargins(0, 8, 0, 8);
        bindToTheme(m_noMatches, [label = m_noMatches] { setForeground(label, scheme().onSurfaceVariant); });
        column()->addWidget(m_noMatches);
        // Typing, loading and re-reading can each change the number of visible rows, and the
        // filter announces that through different signals.
        connect(filter(), &QAbstractItemModel::rowsInserted, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::rowsRemoved, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::modelReset, this, &ItemPicker::_showWhetherAnyMatch);
        connect(filter(), &QAbstractItemModel::layoutChanged, this, &ItemPicker::_showWhetherAnyMatch);
        // The signals tell only of later changes, so the starting state is set by hand.
        _showWhetherAnyMatch();
    }
    column()->addStretch(1);
}

// Takes a row of m_model, not of the filtered list; the two differ as soon as a search hides rows.
void ItemPicker::choose(int sourceRow)
{
    // Must come before closing: the answer is delivered once, and a record set after that would
    // reach nobody.
    m_answer.setChosen(m_model->recordAt(sourceRow));
    closeSheet();
}

void ItemPicker::_showWhetherAnyMatch()
{
    const bool any = filter()->rowCount() > 0;
    listView()->setVisible(any);
    m_noMatches->setVisible(!any);
}

} // namespace tallimor
