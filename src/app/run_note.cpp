/*
 * Creates the marker under the shop's key and passes on what an earlier run left behind before the
 * caller takes ownership.
 */
#include "app/run_note.h"

#include "app/shop_instance.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tallimor {

std::unique_ptr<RunMarker> markThisRun(const ShopInstance& shop)
{
    auto marker = std::make_unique<RunMarker>(RunMarker::pathFor(shop.key()), QCoreApplication::applicationVersion(),
                                              QDateTime::currentDateTime());
    setLastRunNote(marker->leftBehind());
    return marker;
}

} // namespace tallimor
