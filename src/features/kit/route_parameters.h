#pragma once
#include "navigation/route_table.h"

#include <QUrl>

namespace tallimor {

// The record id a location names. Ids are percent-encoded into locations, so that any
// scanned text, slashes included, stays one path segment.
inline QString recordId(const RouteMatch& match)
{
    return QUrl::fromPercentEncoding(match.id().toUtf8());
}

// The location of a record below `prefix` ("/inventory/"), its id percent-encoded.
inline QString locationOf(const QString& prefix, const QString& id)
{
    return prefix + QString::fromUtf8(QUrl::toPercentEncoding(id));
}

} // namespace tallimor
