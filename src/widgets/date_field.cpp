/*
 * Shows an optional date on a button and lets the date picker replace it. A click runs
 * openPicker(), whose callback stores the date with setValue(), reports the edit and then emits
 * picked(). setValue() called from elsewhere changes the text but reports nothing.
 */
#include "widgets/date_field.h"

#include "core/dates.h"
#include "widgets/button.h"
#include "widgets/date_picker.h"

#include <QPointer>
#include <QPushButton>

namespace tallimor {

DateField::DateField(const QString& label, const QString& buttonPrefix, QWidget* parent)
    : FormField(label, makeButton(ButtonKind::Outlined, QString(), nullptr, QStringLiteral("calendar_today")), parent)
    , m_buttonPrefix(buttonPrefix)
{
    button()->setObjectName(QStringLiteral("dateFieldButton"));
    connect(button(), &QPushButton::clicked, this, &DateField::openPicker);
    showValue();
}

QPushButton* DateField::button() const
{
    // The cast holds because the constructor hands FormField a push button as its input.
    return static_cast<QPushButton*>(input());
}

void DateField::setValue(const std::optional<QDateTime>& value)
{
    m_value = value;
    showValue();
}

void DateField::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
}

void DateField::setRequired(const QString& message)
{
    m_requiredMessage = message;
}

bool DateField::check()
{
    // Without setRequired() the message is empty, and the field passes with no date.
    const bool passes = m_requiredMessage.isEmpty() || m_value.has_value();
    setError(passes ? QString() : m_requiredMessage);
    return passes;
}

void DateField::openPicker()
{
    const QDate initial = m_value ? m_value->date() : QDate::currentDate();
    // The starting date is brought into the range: with no value and a range that begins next
    // month, the picker opens on the first day of the range. `m_first` must not be after `m_last`.
    pickDate(this, qBound(m_first, initial, m_last), m_first, m_last,
             [self = QPointer<DateField>(this)](std::optional<QDate> date) {
                 // The field may be destroyed while the picker is open, hence the guarded pointer.
                 // A cancelled picker leaves the old value in place.
                 if (!self || !date)
                     return;
                 self->setValue(QDateTime(*date, QTime(0, 0)));
                 self->userEdited();
                 Q_EMIT self->picked(*self->m_value);
             });
}

void DateField::showValue()
{
    button()->setText(m_buttonPrefix + (m_value ? dates::formatDayDate(*m_value) : QStringLiteral("—")));
}

} // namespace tallimor
