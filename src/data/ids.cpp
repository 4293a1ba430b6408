/*
 * Draws a random UUID from Qt and drops the surrounding braces, 38 characters down to 36.
 */
#include "data/ids.h"

#include <QUuid>

namespace tallimor {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace tallimor
