/*
 * Guards a sale with a look at the items' reservations. sellUnlessReserved reads their
 * availability on the database thread, then back at the screen has reservedForSaleMessage turn the
 * answer into a question. An empty text means nothing stands in the way and the sale runs at once;
 * otherwise it waits for the user's yes.
 */
#include "features/parts/sale_reservation_check.h"

#include "core/clock.h"
#include "data/error_sentence.h"
#include "data/repositories/reservation_repository.h"
#include "features/parts/reservation_texts.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/confirm_dialog.h"
#include "widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace tallimor {

QString reservedForSaleMessage(const QList<ItemAvailability>& items)
{
    QStringList lines;
    for (const ItemAvailability& item : items) {
        // Clashes and touches are read as one list, and a hold that is no reservation adds
        // nothing. An item with one reservation and one hold of another source gives one line.
        for (const Hold& hold : item.clashes + item.touches) {
            if (hold.source == HoldSource::reservation)
                lines.append(QStringLiteral("%1 is reserved for %2, %3.")
                                 .arg(item.itemName, hold.customerName, dayRange(hold.firstDay, hold.lastDay)));
        }
    }
    if (lines.isEmpty())
        return {};
    // The question follows the last line's full stop, so two reservations give two lines with the
    // question once, at the end.
    return lines.join(QLatin1Char('\n')) + QStringLiteral(" Sell it anyway?");
}

void sellUnlessReserved(QWidget* screen, ProviderContainer& container, const QStringList& itemIds,
                        std::function<void()> sell)
{
    Providers& providers = container.providers();
    auto future = providers.onDatabase(providers.reservationRepoProvider, [itemIds](ReservationRepository& repo) {
        const QDate today = Clock::now().date();
        // Every reservation from today on: the last day the pickers offer ends the stretch.
        return repo.availability(itemIds, DayStretch{today, QDate(2100, 1, 1)}, std::nullopt, today);
    });
    whenFinished(future, screen, [screen = QPointer<QWidget>(screen), sell = std::move(sell)](
                                     QFuture<QList<ItemAvailability>> done) {
        // The screen can be destroyed while the read runs; the sale is then dropped without a
        // word.
        if (!screen)
            return;
        QString message;
        try {
            // takeResult rethrows what the read threw, so a failure ends in the catch and never
            // looks like "nothing reserved".
            message = reservedForSaleMessage(done.takeResult());
        } catch (...) {
            showSnack(screen, errorSentence(std::current_exception()));
            return;
        }
        if (message.isEmpty()) {
            sell();
            return;
        }
        confirmDialog(screen, QStringLiteral("This item is reserved"), message, QStringLiteral("Sell anyway"), true,
                      [sell](bool anyway) {
                          if (anyway)
                              sell();
                      });
    });
}

} // namespace tallimor
