/*
 * A frame that asks the style to paint its background.
 */
#include "widgets/card.h"

namespace tallimor {

Card::Card(QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

} // namespace tallimor
