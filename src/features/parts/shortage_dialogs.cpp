/*
 * Asks whether to go on when units are reserved for others. The check-out and the extension share
 * one dialog through askAnyway and differ only in the label of the button that goes on.
 */
#include "features/parts/shortage_dialogs.h"

#include "features/parts/reservation_texts.h"
#include "widgets/confirm_dialog.h"

namespace tallimor {
namespace {

void askAnyway(QWidget* screen, const QList<ItemAvailability>& shortages, const QString& anywayLabel,
               std::function<void()> anyway)
{
    // `anyway` runs only on a confirmed answer; "Change" drops it, so the caller's form stays as
    // it was.
    confirmDialog(screen, QStringLiteral("Reserved for someone else"), reservedForSomeoneElseMessage(shortages),
                  QStringLiteral("Change"), anywayLabel, true, [anyway = std::move(anyway)](bool confirmed) {
                      if (confirmed)
                          anyway();
                  });
}

} // namespace

void askRentAnyway(QWidget* screen, const QList<ItemAvailability>& shortages, std::function<void()> anyway)
{
    askAnyway(screen, shortages, QStringLiteral("Rent anyway"), std::move(anyway));
}

void askExtendAnyway(QWidget* screen, const QList<ItemAvailability>& shortages, std::function<void()> anyway)
{
    askAnyway(screen, shortages, QStringLiteral("Extend anyway"), std::move(anyway));
}

} // namespace tallimor
