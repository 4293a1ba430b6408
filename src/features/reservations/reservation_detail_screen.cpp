/*
 * Shows one reservation as a page of cards and carries out its cancellation. The constructor asks
 * for the details by id, and once they are loaded render builds the page from them, choosing cards
 * and buttons by status and by the current day. Rows and the other buttons only open other routes;
 * cancelling goes through a confirmation and then runs on the database. The screen keeps no copy
 * of the reservation, just its id and the provider that render reads from.
 */
#include "features/reservations/reservation_detail_screen.h"

#include "core/clock.h"
#include "core/dates.h"
#include "data/repositories/reservation_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "features/kit/route_parameters.h"
#include "features/reservations/reservation_form.h"
#include "features/parts/reservation_texts.h"
#include "registry/providers.h"
#include "registry/reservation_providers.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/history_row.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// formatDayDate is given a date with a time, so the day is passed as its midnight.
QString longDay(const QDate& day) { return dates::formatDayDate(QDateTime(day, QTime(0, 0))); }

SectionCard* datesCard(const Reservation& reservation)
{
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Pickup"), longDay(reservation.firstDay)},
        {QStringLiteral("Return"), longDay(reservation.lastDay)},
        {QStringLiteral("Days"), QString::number(reservation.days())},
    };
    // The wording repeats the label of the editor's button that saves despite a shortage, so the
    // two should change together.
    if (reservation.overbooked)
        rows.append({QStringLiteral("Overbooked"), QStringLiteral("Saved with Reserve anyway")});
    // The values fill their column: a value aligned left takes its own width and wraps early.
    auto* card = new SectionCard(QStringLiteral("Dates"), makeDetailRows(rows, 120, Qt::Alignment()));
    card->setObjectName(QStringLiteral("datesSection"));
    return card;
}

} // namespace

ReservationDetailScreen::ReservationDetailScreen(ProviderContainer& container, const QString& reservationId,
                                                 QWidget* parent)
    : DetailScreen(container, QStringLiteral("Reservation"), QStringLiteral("Reservation not found"), parent)
    , m_reservationId(reservationId)
    , m_details(container.providers().reservations().reservationDetailsProvider(reservationId))
{
    setObjectName(QStringLiteral("reservationDetailScreen"));
    need(m_details);
    // The second callback reports a record that was not found: the load succeeded but its optional
    // is empty. It dereferences data(), so it may run only once the provider holds a value.
    showWhenLoaded([this] { render(); }, [this] { return !m_details->state().data()->has_value(); });
}

void ReservationDetailScreen::render()
{
    // The first star goes through the data pointer, the second through the optional. Both rely on
    // render being called only through showWhenLoaded, whose other callback sorts out the empty
    // case.
    const ReservationWithDetails& details = **m_details->state().data();
    const Reservation& reservation = details.reservation;
    // Read once, so that the chip, the availability lines and the buttons are decided for the same
    // day even if midnight passes while the page is built.
    const QDate today = Clock::now().date();
    const QString location = locationOf(QStringLiteral("/rentals/reservations/"), m_reservationId);
    QVBoxLayout* column = startPage();
    QList<QWidget*> controls;

    const ToneText chipText = reservationChip(reservation, today);
    auto* chip = new StatusChip(chipText.text, chipText.tone);
    chip->setObjectName(QStringLiteral("reservationStatus"));
    column->addWidget(makeHeadline({details.customerName, QStringLiteral("customerName")}, {chip}));
    column->addWidget(datesCard(reservation));

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    const DayStretch stretch{reservation.firstDay, reservation.lastDay};
    for (const ReservationItem& item : details.items) {
        // Both stay unset for an item without availability, or when the reservation no longer
        // holds its days; the row then gets an empty subtitle and keeps its own colour.
        QString subtitle;
        QColor tone;
        // What is free matters only while the reservation still holds its days.
        if (const std::optional<ItemAvailability> free = details.availabilityOf(item.itemId);
            free && reservation.holdsOn(today)) {
            // The subtitle comes from availabilityLine as one string; the split form is needed
            // only for the tone of its main part.
            const AvailabilityLines shown = availabilityLines(*free, item.quantity, stretch);
            subtitle = availabilityLine(*free, item.quantity, stretch);
            tone = roleColor(shown.main.tone);
        }
        auto* row = new HistoryRow(item.itemName, subtitle);
        row->setObjectName(QStringLiteral("reservationLine"));
        // A default QColor is invalid, which marks a row whose subtitle colour was never chosen.
        if (tone.isValid())
            row->setSubtitleColor(tone);
        auto* quantity = makeLabel(QStringLiteral("\u00d7 ") + QString::number(item.quantity));
        quantity->setObjectName(QStringLiteral("lineQuantity"));
        row->addTrailing(quantity);
        // The id is copied because item refers into the loaded details, which may be replaced
        // before the row is clicked.
        connect(row, &QAbstractButton::clicked, this,
                [this, id = item.itemId] { open(locationOf(QStringLiteral("/inventory/"), id)); });
        lineColumn->addWidget(row);
    }
    auto* items = new SectionCard(QStringLiteral("Items"), lines);
    items->setObjectName(QStringLiteral("itemsSection"));
    column->addWidget(items);

    if (!reservation.notes.isEmpty()) {
        auto* notes = makeLabel(reservation.notes);
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* card = new SectionCard(QStringLiteral("Notes"), notes);
        card->setObjectName(QStringLiteral("notesSection"));
        column->addWidget(card);
    }

    // Both conditions count: the rental id is optional whatever the status says, and the button
    // below dereferences it.
    if (reservation.status == ReservationStatus::pickedUp && reservation.rentalId) {
        auto* content = new QWidget;
        auto* rentalColumn = new QVBoxLayout(content);
        rentalColumn->setContentsMargins(0, 0, 0, 0);
        rentalColumn->setSpacing(8);
        if (details.pickedUpAt) {
            auto* when = makeLabel(QStringLiteral("Picked up ") + dates::formatDayDate(details.pickedUpAt->toDateTime()));
            when->setObjectName(QStringLiteral("pickedUpAt"));
            rentalColumn->addWidget(when);
        }
        auto* openRental = makeButton(ButtonKind::Tonal, QStringLiteral("Open rental"));
        openRental->setObjectName(QStringLiteral("openRental"));
        connect(openRental, &QPushButton::clicked, this,
                [this, id = *reservation.rentalId] { open(locationOf(QStringLiteral("/rentals/"), id)); });
        rentalColumn->addWidget(openRental, 0, Qt::AlignLeft);
        auto* card = new SectionCard(QStringLiteral("Rental"), content);
        card->setObjectName(QStringLiteral("rentalSection"));
        column->addWidget(card);
    }

    // A reservation that still holds its days gets three buttons, a missed one just the last, and
    // any other status none.
    if (reservation.status == ReservationStatus::reserved) {
        // A missed one can only be cancelled: its days are gone.
        if (reservation.holdsOn(today)) {
            auto* checkout = makeButton(ButtonKind::Filled, QStringLiteral("Check out"), nullptr,
                                        QStringLiteral("assignment"));
            checkout->setObjectName(QStringLiteral("checkoutReservation"));
            connect(checkout, &QPushButton::clicked, this, [this, location] { open(location + QStringLiteral("/checkout")); });
            auto* edit = makeButton(ButtonKind::Outlined, QStringLiteral("Edit"), nullptr, QStringLiteral("edit"));
            edit->setObjectName(QStringLiteral("editReservation"));
            connect(edit, &QPushButton::clicked, this, [this, location] { open(location + QStringLiteral("/edit")); });
            column->addWidget(makeActionRow({checkout, edit}));
            // Adding the buttons to the column only places them; they also have to be handed to
            // showPage as the page's controls. Open rental is not part of that list.
            controls << checkout << edit;
        }
        auto* cancel = makeButton(ButtonKind::Text, QStringLiteral("Cancel reservation"));
        cancel->setObjectName(QStringLiteral("cancelReservation"));
        showAsDanger(cancel, QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this, &ReservationDetailScreen::_cancel);
        column->addWidget(cancel, 0, Qt::AlignLeft);
        controls << cancel;
    }
    column->addStretch();
    showPage(controls);
}

// The work captures the providers by reference and the id by copy, so it does not depend on this
// screen while the repository call runs on the database. The reference stays good only as long as
// the container's providers do.
void ReservationDetailScreen::_cancel()
{
    Providers& providers = container().providers();
    confirmAndRun({QStringLiteral("Cancel reservation?"),
                   QStringLiteral("Its items become free again for these days. This cannot be undone."),
                   QStringLiteral("Cancel reservation"), true, false, QStringLiteral("Reservation cancelled.")},
                  [&providers, id = m_reservationId] {
                      return providers.onDatabase(providers.reservationRepoProvider,
                                                  [id](ReservationRepository& repo) { repo.cancel(id); });
                  });
}

} // namespace tallimor
