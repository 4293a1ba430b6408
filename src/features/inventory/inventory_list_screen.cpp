/*
 * Lists the inventory page by page, narrowed by the search box and the status chips. Both write to
 * `m_filter`, and each change gives the model a new reader with its own copy of the filter; label
 * printing and the CSV menu take the same filter, so they cover what the list shows. A chosen row,
 * the scan page and the scanner's keyboard input all end in `_openItem`.
 */
#include "features/inventory/inventory_list_screen.h"

#include "navigation/router.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/route_parameters.h"
#include "features/inventory/item_labels.h"
#include "features/inventory/item_tiles.h"
#include "features/inventory/scanner_keyboard_input.h"
#include "features/scan/scan_screen.h"
#include "features/inventory/inventory_csv.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/filter_chips.h"
#include "widgets/empty_state.h"

#include <QPushButton>
#include <QToolButton>

namespace tallimor {
namespace {

EmptyState* noItems(QWidget* screen)
{
    auto* add = makeButton(ButtonKind::Filled, QStringLiteral("Add your first item"), nullptr, QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addFirstItem"));
    // The router is looked up at the click, since the screen is still being constructed when this
    // button is made. Without a router the click does nothing.
    QObject::connect(add, &QPushButton::clicked, screen, [screen] {
        if (Router* router = Router::of(screen))
            router->push(QStringLiteral("/inventory/new"));
    });
    return new EmptyState(QStringLiteral("inventory_2"), QStringLiteral("No items yet"),
                          QStringLiteral("Add the products you rent or sell to start tracking status."), add);
}

} // namespace

InventoryListScreen::InventoryListScreen(ProviderContainer& container, QWidget* parent)
    : ListScreen({QStringLiteral("Inventory"), QStringLiteral("Search name, SKU or category"), QStringLiteral("add"),
                  QStringLiteral("Add item")},
                 nullptr, parent)
    , m_container(container)
    , m_chips(new FilterChips(enumLabels<ItemStatus>()))
{
    setObjectName(QStringLiteral("inventoryListScreen"));
    body()->setEmptyState(noItems(this));
    auto* scan = appBar()->addIconAction(QStringLiteral("qr_code_scanner"), QStringLiteral("Scan QR"),
                                         QStringLiteral("scanQr"));
    connect(scan, &QToolButton::clicked, this, &InventoryListScreen::_scan);
    auto* labels = appBar()->addIconAction(QStringLiteral("qr_code"), QStringLiteral("Print labels"),
                                           QStringLiteral("printLabels"));
    // The filter is read when the button is clicked, not now, so the labels match the list as it
    // is then. The CSV menu below gets a function for the same reason.
    connect(labels, &QToolButton::clicked, this, [this] { printItemLabels(this, m_container, m_filter); });
    addInventoryCsvMenu(appBar(), container, [this] { return m_filter; });

    m_chips->setObjectName(QStringLiteral("statusFilter"));
    addHeaderWidget(m_chips);
    connect(m_chips, &FilterChips::choiceClicked, this, &InventoryListScreen::_chipClicked);

    Providers& providers = container.providers();
    // `cursorOf` gives an item's place in the order, from which the next page is read on.
    m_model = new PagedListModel<InventoryItem>(providers.appDatabase(), &providers.refreshTickProvider,
                                                &InventoryRepository::cursorOf, &itemTile, this);
    setModel(m_model);
    connect(this, &ListScreen::searchTextChanged, this, &InventoryListScreen::_setSearch);
    connect(this, &ListScreen::rowActivated, this, &InventoryListScreen::_openItem);
    connect(this, &ListScreen::floatingButtonClicked, this, [this] {
        if (Router* router = Router::of(this))
            router->push(QStringLiteral("/inventory/new"));
    });

    m_scannerInput = new ScannerKeyboardInput(this);
    connect(m_scannerInput, &ScannerKeyboardInput::itemScanned, this, &InventoryListScreen::_openItem);
    // Must come after `m_model` is set, which it uses. It gives the model its first reader, with
    // an empty filter: every item.
    _applyFilter();
}

void InventoryListScreen::_setSearch(const QString& text)
{
    // Trimming is the repository's business; an empty box means no search at all.
    m_filter.search = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    _applyFilter();
}

void InventoryListScreen::_chipClicked()
{
    // The search text is left as it is, so status and search narrow the list together.
    m_filter.status = choiceOf<ItemStatus>(m_chips->choice());
    _applyFilter();
}

void InventoryListScreen::_applyFilter()
{
    const auto repository = m_container.providers().inventoryRepoProvider.get();
    // The reader owns copies of the repository handle and the filter and does not look at
    // `m_filter` again. Later pages of one list thus keep the filter it began with; a cursor from
    // one filter continued under another would mix two lists.
    m_model->setReader([repository, filter = m_filter](const std::optional<PageCursor>& after, int limit) {
        return repository->page(filter, after, limit);
    });
}

void InventoryListScreen::_scan()
{
    Router* router = Router::of(this);
    if (!router)
        return;
    auto* scanner = new ScanScreen;
    // A scan ends the scan page with the id as its result, which then arrives in the function
    // given to `pushForResult`.
    connect(scanner, &ScanScreen::itemScanned, router,
            [router, scanner](const QString& id) { router->finishPage(scanner, id); });
    // The list may be gone by the time the scan page closes, hence the QPointer. An invalid result
    // means that no id came back, and nothing opens.
    router->pushForResult(scanner, [self = QPointer<InventoryListScreen>(this)](const QVariant& result) {
        if (self && result.isValid())
            self->_openItem(result.toString());
    });
}

void InventoryListScreen::_openItem(const QString& id)
{
    // Whether the item exists is not checked here: for an unknown scanned id, the detail page
    // shows "Item not found".
    if (Router* router = Router::of(this))
        router->push(locationOf(QStringLiteral("/inventory/"), id));
}

} // namespace tallimor
