#pragma once
#include "widgets/card.h"

namespace tallimor {

// Says that the earlier run closed unexpectedly and that nothing was lost; "Copy details"
// puts that run's details on the clipboard for the vendor's support. Nothing is sent.
class LastRunNote : public Card {
public:
    explicit LastRunNote(QString details, QWidget* parent = nullptr);

private:
    QString m_details;
};

} // namespace tallimor
