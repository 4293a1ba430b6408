#pragma once
#include "data/models/reservation_list_entry.h"
#include "features/kit/list_screen.h"

namespace tallimor {

class ProviderContainer;
template <typename T> class PagedListModel;

// The reservations: three tabs (upcoming, pickups, closed), each its own keyset query read
// page by page on the day it runs, and "New reservation".
class ReservationListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit ReservationListScreen(ProviderContainer& container, QWidget* parent = nullptr);

    PagedListModel<ReservationListEntry>* model() const { return m_model; }

private:
    void _open(const QString& location);

    PagedListModel<ReservationListEntry>* m_model;
};

} // namespace tallimor
