#include "features/parts/pickers.h"

#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"

#include <QWidget>

namespace tallimor {

// The sheets wait for their first page as hidden children of the calling window, so they
// go with it if it closes first, answering nothing then; otherwise their answer comes
// exactly once.

void pickCustomer(QWidget* callingScreen, ProviderContainer& container,
                  std::function<void(std::optional<Customer>)> onChosen)
{
    if (!callingScreen) {
        onChosen(std::nullopt);
        return;
    }
    auto* sheet = new CustomerPicker(container, std::move(onChosen), callingScreen->window());
    sheet->openWhenLoaded(callingScreen);
}

void pickItem(QWidget* callingScreen, ProviderContainer& container, ItemSheet kind, QStringList idsAlreadyOnForm,
              std::function<void(std::optional<InventoryItem>)> onChosen, const std::optional<OfferDays>& days)
{
    if (!callingScreen) {
        onChosen(std::nullopt);
        return;
    }
    auto* sheet = new ItemPicker(container, kind, idsAlreadyOnForm, std::move(onChosen), callingScreen->window(), days);
    sheet->openWhenLoaded(callingScreen, ItemPicker::nothingOfferedText(kind));
}

} // namespace tallimor
