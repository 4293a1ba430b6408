/*
 * Drops every trailing slash from the configured site address, then appends the path unchanged.
 */
#include "core/vendor_site.h"

#include "config.h"

namespace tallimor {

QString vendorPageUrl(const QString& path)
{
    QString base = QString::fromUtf8(config::kVendorSiteUrl);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + path;
}

} // namespace tallimor
