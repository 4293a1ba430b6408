#pragma once
#include "app/route_table.h"

#include <QUrl>

namespace tallimor {

// The record id a location names. Ids are percent-encoded into locations, so that any
// scanned text, slashes included, stays one path segment.
inline QString recordId(const RouteMatch& match)
{
    return QUrl::fromPercentEncoding(match.id().toUtf8());
}

} // namespace tallimor
