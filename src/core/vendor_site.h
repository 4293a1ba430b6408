#pragma once
#include <QString>

namespace tallimor {

// An address on the vendor's web site (a build setting): its base without a trailing "/",
// then `path`, which starts with "/" ("/account/").
QString vendorPageUrl(const QString& path);

} // namespace tallimor
