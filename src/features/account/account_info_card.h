#pragma once
#include "widgets/section_card.h"

#include <QList>
#include <QString>
#include <utility>

namespace tallimor {

// Account details as the owner sees them: a titled card with "Edit on web" (the account
// pages of the vendor's site) and label–value rows in the given order, an empty value
// showing as "—".
class AccountInfoCard : public SectionCard {
    Q_OBJECT
public:
    AccountInfoCard(const QString& title, const QList<std::pair<QString, QString>>& rows, QWidget* parent = nullptr);
};

// A rate in basis points as a percentage with two decimals: 825 → "8.25%".
QString formatTaxRate(qint64 basisPoints);

} // namespace tallimor
