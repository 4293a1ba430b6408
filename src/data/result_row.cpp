/*
 * Finds a column by its exact name; when names repeat, the first wins.
 */
#include "data/result_row.h"

namespace tallimor {

int ResultRow::indexOf(QLatin1String name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (columnName(i) == name)
            return i;
    }
    return -1;
}

} // namespace tallimor
