/*
 * Shows today's pickups or the reservations at risk as rows in a section card, the kind deciding
 * the title, the provider and the row texts. The constructor makes an empty column, watches the
 * provider and calls _show() once for a state that is already there. _show() rebuilds the rows
 * only when the entries differ from m_shown, and _applyVisibility() reads m_shown too, so it has
 * to run after that is updated. A click comes out as reservationChosen().
 */
#include "features/dashboard/reservation_alert_list.h"

#include "core/clock.h"
#include "features/parts/reservation_texts.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/reservation_providers.h"
#include "widgets/app_theme.h"
#include "widgets/history_row.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QColor lateOrange() { return shownColor(QColor::fromRgba(0xFFEF6C00)); }
QColor riskRed() { return shownColor(QColor::fromRgba(0xFFC62828)); }

} // namespace

QString pickupSubtitle(const ReservationListEntry& entry)
{
    return QString::number(entry.lineCount) + QStringLiteral(" item(s) \u2022 Pickup ")
        + shortDay(entry.reservation.firstDay);
}

QString riskText(const ReservationRisk& risk)
{
    switch (risk.kind) {
    case ReservationRisk::Kind::stillOut:
        return QStringLiteral("%1 is still out (due back %2)").arg(risk.itemName, shortDay(risk.dueDay));
    case ReservationRisk::Kind::inRepair: return risk.itemName + QStringLiteral(" is in repair");
    case ReservationRisk::Kind::sold: return risk.itemName + QStringLiteral(" has been sold");
    }
    // Reached only for a kind that no case names.
    return {};
}

ReservationAlertList::ReservationAlertList(ProviderContainer& container, Kind kind, QWidget* page, QWidget* parent)
    : SectionCard(kind == Kind::PickupsToday ? QStringLiteral("Pickups today") : QStringLiteral("At risk"), nullptr,
                  nullptr, parent)
    , m_kind(kind)
    , m_entries(kind == Kind::PickupsToday ? &container.providers().reservations().pickupsTodayProvider
                                           : &container.providers().reservations().atRiskProvider)
{
    setObjectName(kind == Kind::PickupsToday ? QStringLiteral("pickupsToday") : QStringLiteral("atRisk"));
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    setChild(rows);
    _applyVisibility();
    // The watch is tied to the page, which can outlive this card; the QPointer turns null when the
    // card is destroyed, and the callback then does nothing.
    m_entries->watch(page, [self = QPointer<ReservationAlertList>(this)] {
        if (self)
            self->_show();
    });
    _show();
}

void ReservationAlertList::_applyVisibility()
{
    // Nothing at risk is no news: that card waits hidden until there is some. A card not yet
    // placed in its page must not be shown: it would open as a window of its own.
    const bool wanted = m_kind == Kind::PickupsToday || !m_shown.isEmpty();
    // Without a parent a wanted card is left alone, while an unwanted one can be hidden at any
    // time. event() calls this again once a parent is set.
    if (parentWidget())
        setVisible(wanted);
    else if (!wanted)
        hide();
}

bool ReservationAlertList::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        _applyVisibility();
    return SectionCard::event(event);
}

// The empty text is a plain label, not a HistoryRow, so a card showing it counts 0.
int ReservationAlertList::rowCount() const { return int(findChildren<HistoryRow*>().size()); }

void ReservationAlertList::_show()
{
    const auto& state = m_entries->state();
    // The same rows read again stay as they are, under the pointer and the keyboard focus.
    if (!state.hasData() || (m_shownOnce && *state.data() == m_shown))
        return;
    m_shown = *state.data();
    // Needed for a first result that is empty: it equals the initial m_shown, and without this
    // flag the check above would return before adding the empty text.
    m_shownOnce = true;
    // takeAt() hands over the layout item only; the widget still belongs to its parent, so both
    // are deleted.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<ReservationListEntry>& entries = *state.data();
    const QDate today = Clock::now().date();
    _applyVisibility();
    if (entries.isEmpty()) {
        // An at-risk card gets this text too, but _applyVisibility() has just hidden that card.
        auto* empty = makeLabel(QStringLiteral("No pickups today."));
        empty->setObjectName(QStringLiteral("alertEmpty"));
        empty->setFont(textFont(TextRole::BodyMedium));
        bindToTheme(empty, [empty] { setForeground(empty, scheme().outline); });
        m_rows->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < entries.size() && i < kMaxRows; ++i) {
        const ReservationListEntry& entry = entries[i];
        // An at-risk entry that carries no risk falls back to the pickup text.
        const bool atRisk = m_kind == Kind::AtRisk && entry.risk;
        auto* row = new HistoryRow(entry.customerName, atRisk ? riskText(*entry.risk) : pickupSubtitle(entry));
        row->setObjectName(QStringLiteral("reservationAlert"));
        if (atRisk) {
            auto* icon = makeLabel();
            bindToTheme(icon, [icon] { icon->setPixmap(icons::pixmap(QStringLiteral("warning"), 20, riskRed())); });
            row->addTrailing(icon);
        } else if (entry.reservation.firstDay < today) {
            // A pickup whose first day was yesterday is marked late; one for today is not.
            auto* late = makeLabel(QStringLiteral("late"));
            late->setObjectName(QStringLiteral("pickupLate"));
            late->setFont(textFont(TextRole::LabelMedium));
            bindToTheme(late, [late] { setForeground(late, lateOrange()); });
            row->addTrailing(late);
        }
        // The id is copied because entry refers into the provider's state, which can change before
        // the click.
        connect(row, &QAbstractButton::clicked, this,
                [this, id = entry.reservation.id] { Q_EMIT reservationChosen(id); });
        m_rows->addWidget(row);
    }
}

} // namespace tallimor
