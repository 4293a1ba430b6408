/*
 * Builds the account card and formats tax rates. The rows go to the SectionCard base with dashes
 * already filled in, and the button that opens the account page is set as the trailing widget
 * afterwards.
 */
#include "features/account/account_info_card.h"

#include "core/vendor_site.h"
#include "features/kit/detail_parts.h"
#include "widgets/button.h"
#include "widgets/external_link.h"

#include <QPushButton>
#include <cstdlib>

namespace tallimor {
namespace {

constexpr int kLabelWidth = 110;

// Works on its own copy of the list, so the caller's rows keep their empty values.
QList<std::pair<QString, QString>> dashedWhenEmpty(QList<std::pair<QString, QString>> rows)
{
    for (auto& [label, value] : rows) {
        if (value.isEmpty())
            value = QStringLiteral("\u2014");
    }
    return rows;
}

} // namespace

AccountInfoCard::AccountInfoCard(const QString& title, const QList<std::pair<QString, QString>>& rows, QWidget* parent)
    : SectionCard(title, makeDetailRows(dashedWhenEmpty(rows), kLabelWidth), nullptr, parent)
{
    setObjectName(QStringLiteral("accountInfoCard"));
    QPushButton* edit = makeButton(ButtonKind::Text, QStringLiteral("Edit on web"), nullptr, QStringLiteral("open_in_new"));
    edit->setObjectName(QStringLiteral("editOnWeb"));
    connect(edit, &QPushButton::clicked, this, [this] { openExternalUrl(this, vendorPageUrl(QStringLiteral("/account/"))); });
    setTrailing(edit);
}

QString formatTaxRate(qint64 basisPoints)
{
    // The sign is written apart from the digits because -50 / 100 is 0 and would lose it: -50
    // gives "-0.50%". The remainder is padded to two digits, so 805 gives "8.05%".
    const qint64 magnitude = std::llabs(basisPoints);
    return QStringLiteral("%1%2.%3%")
        .arg(basisPoints < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace tallimor
