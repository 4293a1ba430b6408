/*
 * Turns an item's bookings into a strip of days and a short list of holds. The constructor builds
 * the fixed widgets, watches the bookings provider and fills the card once itself; from then on
 * each notification runs _show, which reads the provider's state afresh. Rows are matched by key
 * from one run to the next, so a row still wanted stays and only its text is set again.
 */
#include "features/parts/item_bookings_card.h"

#include "features/kit/kept_parts.h"
#include "features/kit/route_parameters.h"
#include "features/parts/reservation_texts.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/reservation_providers.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/history_row.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {

DayStrip::Day stripDay(const ItemDay& day, bool ringed)
{
    DayStrip::Fill fill = DayStrip::Fill::PartlyBooked;
    // The order of the tests decides. With 3 units, 3 held by rentals is Out although none is free
    // either; otherwise 3 free is Free, 0 free is Booked, and 1 free stays PartlyBooked. Were
    // Booked tested first, a day with everything out on rentals would show as Booked.
    if (day.heldByRentals >= day.units)
        fill = DayStrip::Fill::Out;
    else if (day.free >= day.units)
        fill = DayStrip::Fill::Free;
    else if (day.free <= 0)
        fill = DayStrip::Fill::Booked;
    return {day.day, fill, QStringLiteral("%1: %2 of %3 free").arg(shortDay(day.day)).arg(day.free).arg(day.units),
            ringed};
}

QString holdText(const Hold& hold)
{
    if (hold.source == HoldSource::rental)
        return QStringLiteral("Out with %1 until %2").arg(hold.customerName, shortDay(hold.lastDay));
    return QStringLiteral("%1 \u2022 %2 \u2022 \u00d7 %3")
        .arg(hold.customerName, dayRange(hold.firstDay, hold.lastDay))
        .arg(hold.quantity);
}

ItemBookingsCard::ItemBookingsCard(ProviderContainer& container, const InventoryItem& item,
                                   std::function<void(const QString& location)> open, QWidget* parent)
    : SectionCard(QStringLiteral("Bookings"), nullptr, nullptr, parent)
    , m_item(item)
    , m_open(std::move(open))
    , m_bookings(container.providers().reservations().itemBookingsProvider(item.id))
    , m_strip(new DayStrip)
{
    setObjectName(QStringLiteral("bookingsSection"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_strip);
    m_holds = new QWidget;
    auto* holds = new QVBoxLayout(m_holds);
    holds->setContentsMargins(0, 0, 0, 0);
    holds->setSpacing(0);
    column->addWidget(m_holds);
    auto* reserve = makeButton(ButtonKind::Outlined, QStringLiteral("Reserve"), nullptr, QStringLiteral("event"));
    reserve->setObjectName(QStringLiteral("reserveItem"));
    connect(reserve, &QPushButton::clicked, this, [this] {
        m_open(locationOf(QStringLiteral("/inventory/"), m_item.id) + QStringLiteral("/reserve"));
    });
    column->addWidget(reserve, 0, Qt::AlignLeft);
    setChild(content);
    // The call after it is needed because the provider may already hold data, for which no
    // notification need come.
    m_bookings->watch(this, [this] { _show(); });
    _show();
}

void ItemBookingsCard::_show()
{
    const auto& state = m_bookings->state();
    // Without data the strip and rows stay as they were, so a card that already shows bookings is
    // not emptied.
    if (!state.hasData())
        return;
    const ItemBookings& bookings = *state.data();
    QList<DayStrip::Day> days;
    // This counts on the list starting with today, as index 0 is the one day that can be ringed.
    // The status is that of the item copied at construction.
    for (qsizetype i = 0; i < bookings.days.size(); ++i)
        days.append(stripDay(bookings.days[i], i == 0 && m_item.status == ItemStatus::unavailable));
    m_strip->setDays(days);

    // Each run asks for the rows it wants between begin and end, in the order shown; the function
    // passed with a key builds the row when none is kept under it.
    KeptParts* rows = KeptParts::of(m_holds);
    rows->begin();
    if (bookings.holds.isEmpty()) {
        rows->part<QLabel>(QStringLiteral("none"), [] {
            auto* none = makeLabel(QStringLiteral("No bookings in the next 8 weeks."));
            none->setObjectName(QStringLiteral("noBookings"));
            none->setFont(textFont(TextRole::BodyMedium));
            bindToTheme(none, [none] { setForeground(none, scheme().onSurfaceVariant); });
            return none;
        });
    }
    for (qsizetype i = 0; i < bookings.holds.size() && i < kMaxHolds; ++i) {
        const Hold& hold = bookings.holds[i];
        const QString location = hold.source == HoldSource::rental
                                     ? locationOf(QStringLiteral("/rentals/"), hold.holderId)
                                     : locationOf(QStringLiteral("/rentals/reservations/"), hold.holderId);
        // Keyed by where it leads, so a kept row still opens its own holder.
        auto* row = rows->part<HistoryRow>(location, [this, location] {
            auto* made = new HistoryRow(QString(), QString());
            made->setObjectName(QStringLiteral("bookingRow"));
            connect(made, &QAbstractButton::clicked, this, [this, location] { m_open(location); });
            return made;
        });
        // Set outside the building function, which a kept row skips, since the hold's dates or
        // quantity may have changed.
        row->setTitle(holdText(hold));
    }
    // With 13 holds, ten rows are followed by "and 3 more"; with exactly ten there is no such
    // line.
    if (bookings.holds.size() > kMaxHolds) {
        auto* more = rows->part<QLabel>(QStringLiteral("more"), [] {
            auto* label = makeLabel();
            label->setObjectName(QStringLiteral("moreBookings"));
            label->setFont(textFont(TextRole::BodyMedium));
            return label;
        });
        setShownText(more, QStringLiteral("and %1 more").arg(bookings.holds.size() - kMaxHolds));
    }
    rows->end();
}

} // namespace tallimor
