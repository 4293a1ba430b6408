#pragma once
#include "widgets/form_field.h"

#include <optional>
#include <utility>

namespace tallimor {

// A whole number (a count, billed units): a digit keyboard; the trimmed text read as a
// decimal integer, or the fallback when it is not one (empty, letters, a decimal point).
class WholeNumberField : public FormField {
    Q_OBJECT
public:
    WholeNumberField(const QString& label, qint64 fallback, QWidget* parent = nullptr);

    // What is typed, when it is a whole number.
    std::optional<qint64> typedValue() const;
    // What is typed, else the fallback.
    qint64 value() const;
    void setValue(qint64 value);

    // From now on check() refuses anything but a whole number from `minimum` to `maximum`
    // (empty text too), saying "<name> must be between <minimum> and <maximum>." with the
    // field's own name. Without it every text passes (and counts as the fallback).
    void requireBetween(const QString& name, qint64 minimum, qint64 maximum);
    // Sets or clears the message; true when the field passes.
    bool check();

private:
    qint64 m_fallback;
    std::optional<std::pair<qint64, qint64>> m_range;
    QString m_message;
};

} // namespace tallimor
