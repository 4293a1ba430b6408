#pragma once
#include <QString>
#include <QVariant>

namespace tallimor {

// Where a keyset page starts: after the row with this sort key and id. Listings sort by a
// key and break ties by id, so (key, id) names one place in the order for good, even while
// rows are added or removed before it. The key is text, a number or a date as stored; an
// invalid QVariant stands for NULL (a row whose nullable sort column is empty).
struct PageCursor {
    QVariant key;
    QString id;

    bool keyIsNull() const { return !key.isValid(); }
    bool operator==(const PageCursor&) const = default;
};

} // namespace tallimor
