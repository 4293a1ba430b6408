#pragma once
#include "data/models/availability.h"
#include "features/reservations/reservation_form.h"
#include "navigation/leave_guard.h"

#include <QHash>
#include <QWidget>
#include <optional>

class QLabel;
class QStackedWidget;

namespace tallimor {

class ActionRunner;
class CustomerChoiceCard;
class DateField;
class FormField;
class FormFooter;
class ItemLinesCard;
class ProviderContainer;
class UnsavedChanges;
template <typename T> class AsyncProvider;

// The form on which items are reserved for a customer's days: customer, pickup and return,
// the items with what each has free on those days, notes, and "Save reservation". A save
// short of free units asks "Not enough free" and may save anyway, marked overbooked.
// Leaving with changes asks first.
class ReservationEditorScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    // A new reservation (with one item already on a line when `itemId` is given), or the
    // reservation `reservationId` to edit.
    struct Opening {
        std::optional<QString> reservationId;
        std::optional<QString> itemId;
    };

    ReservationEditorScreen(ProviderContainer& container, const Opening& opening, QWidget* parent = nullptr);

    const ReservationForm& form() const { return m_form; }
    void requestLeave(std::function<void()> leave) override;

private:
    void _load();
    void _showForm();
    void _datesChanged();
    void _askAvailability();
    void _showAvailability();
    void _save(bool allowShortage);

    ProviderContainer& m_container;
    Opening m_opening;
    ReservationForm m_form;
    QHash<QString, ItemAvailability> m_free;
    AsyncProvider<QList<ItemAvailability>>* m_availability = nullptr;

    QStackedWidget* m_body;
    CustomerChoiceCard* m_customer;
    DateField* m_first;
    DateField* m_last;
    QLabel* m_days;
    ItemLinesCard* m_lines;
    FormField* m_notes;
    FormFooter* m_footer;
    ActionRunner* m_runner;
    UnsavedChanges* m_changes = nullptr;
};

} // namespace tallimor
