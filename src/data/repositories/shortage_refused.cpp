/*
 * Turns a list of short items into the refusal's message, one line each, and keeps the list beside
 * it for the caller.
 */
#include "data/repositories/shortage_refused.h"

#include "core/dates.h"

#include <QStringList>

namespace tallimor {
namespace {

QString sentence(const QList<ItemAvailability>& shortages)
{
    QStringList lines;
    for (const ItemAvailability& item : shortages) {
        lines << item.itemName + QStringLiteral(": ") + QString::number(item.free) + QStringLiteral(" of ")
                + QString::number(item.units) + QStringLiteral(" free on ")
                + dates::formatDayMonth(item.tightestDay.startOfDay()) + QStringLiteral(".");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The base is initialised before m_shortages, so the message is built while the list is still
// whole, before the move empties it.
ShortageRefused::ShortageRefused(QList<ItemAvailability> shortages)
    : RefusedChange(sentence(shortages)), m_shortages(std::move(shortages))
{
}

} // namespace tallimor
