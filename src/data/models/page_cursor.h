#pragma once
#include <QString>

namespace tallimor {

// Where a keyset page starts: after the row with this sort key and id. Listings sort by a
// text key and break ties by id, so (key, id) names one place in the order for good, even
// while rows are added or removed before it.
struct PageCursor {
    QString key;
    QString id;

    bool operator==(const PageCursor&) const = default;
};

} // namespace tallimor
