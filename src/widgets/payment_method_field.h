#pragma once
#include "data/models/enums.h"
#include "widgets/form_field.h"

namespace tallimor {

// The drop-down "Method" of a payment: the six methods in their stored order, by label,
// cash chosen first.
class PaymentMethodField : public FormField {
    Q_OBJECT
public:
    explicit PaymentMethodField(QWidget* parent = nullptr);

    // A cleared selection counts as cash.
    PaymentMethod method() const;
    void setMethod(PaymentMethod method);
};

} // namespace tallimor
