#pragma once
#include "data/models/reservation_list_entry.h"
#include "widgets/section_card.h"

class QVBoxLayout;

namespace tallimor {

class ProviderContainer;
template <typename T> class AsyncProvider;

// One of the dashboard's reservation cards, following its provider: "Pickups today" (each
// pickup, "late" in orange when its day has passed) or "At risk" (each pickup soon whose item
// is still out, in repair or sold, with the first problem; hidden when there is none). A row
// opens its reservation through reservationChosen.
class ReservationAlertList : public SectionCard {
    Q_OBJECT
public:
    enum class Kind { PickupsToday, AtRisk };
    static constexpr int kMaxRows = 6;

    // `page` watches the provider for it: a hidden card would never be told of new rows,
    // since providers wait for a hidden watcher to be shown again.
    ReservationAlertList(ProviderContainer& container, Kind kind, QWidget* page, QWidget* parent = nullptr);

    int rowCount() const;

Q_SIGNALS:
    void reservationChosen(const QString& reservationId);

protected:
    bool event(QEvent* event) override;

private:
    void _show();
    void _applyVisibility();

    Kind m_kind;
    AsyncProvider<QList<ReservationListEntry>>* m_entries;
    QVBoxLayout* m_rows;
    QList<ReservationListEntry> m_shown;
    bool m_shownOnce = false;
};

// "Pickup Sat, May 3" after the line count; the first problem of one at risk.
QString pickupSubtitle(const ReservationListEntry& entry);
QString riskText(const ReservationRisk& risk);

} // namespace tallimor
