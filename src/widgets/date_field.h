#pragma once
#include "widgets/form_field.h"

#include <QDate>
#include <QDateTime>
#include <optional>

class QPushButton;

namespace tallimor {

// A date chosen with the date picker: a button reading `buttonPrefix` and the date as
// "EEE, MMM d, y" ("Start: Sat, May 3, 2025"), which opens the picker on the date shown.
// A picked date carries midnight, as the picker gives it.
class DateField : public FormField {
    Q_OBJECT
public:
    static inline const QString kChooseDateMessage = QStringLiteral("Choose a date.");

    DateField(const QString& label, const QString& buttonPrefix, QWidget* parent = nullptr);

    QPushButton* button() const;
    std::optional<QDateTime> value() const { return m_value; }
    void setValue(const std::optional<QDateTime>& value);
    // The dates the picker offers; by default January 1, 2020 to January 1, 2100.
    void setRange(const QDate& first, const QDate& last);

    // From now on check() refuses a field without a date, saying `message`.
    void setRequired(const QString& message = kChooseDateMessage);
    // Sets or clears the message; true when the field passes.
    bool check();

    // Opens the picker (what a click does).
    void openPicker();

Q_SIGNALS:
    // The owner picked a date (after edited()).
    void picked(const QDateTime& value);

private:
    void showValue();

    QString m_buttonPrefix;
    std::optional<QDateTime> m_value;
    QDate m_first{2020, 1, 1};
    QDate m_last{2100, 1, 1};
    QString m_requiredMessage;
};

} // namespace tallimor
