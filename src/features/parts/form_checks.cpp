/*
 * Puts a form's customer and lines to two uses: turning back an incomplete form with a message,
 * and boiling the same choices down to one string that can be compared.
 */
#include "features/parts/form_checks.h"

#include "features/parts/customer_choice_card.h"
#include "features/parts/form_lines.h"
#include "widgets/snack_bar.h"

#include <QStringList>

namespace tallimor {

bool hasCustomerAndLines(QWidget* screen, const CustomerChoiceCard& customer, const FormLines& lines)
{
    if (!customer.customer()) {
        showSnack(screen, QStringLiteral("Choose a customer."));
        return false;
    }
    if (lines.isEmpty()) {
        showSnack(screen, QStringLiteral("Add at least one item."));
        return false;
    }
    return true;
}

QString choiceState(const CustomerChoiceCard& customer, const FormLines& lines)
{
    // Customer c1 with two of item i7 gives "c1 i7x2", so a changed quantity or order of lines
    // shows as well.
    QStringList parts{customer.customer() ? customer.customer()->id : QString()};
    for (const FormLines::Line& line : lines.lines())
        parts << line.item.id + QLatin1Char('x') + QString::number(line.quantity);
    return parts.join(QLatin1Char(' '));
}

} // namespace tallimor
