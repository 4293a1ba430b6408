#pragma once
#include <QString>

namespace tallimor {

// A name every common file system accepts for a PDF made from `proposed`: characters that
// Windows or a path would misread ('/', '\\', ':', '*', '?', '"', '<', '>', '|' and control
// characters) become '_', dots and spaces at either end go, an empty or too long stem becomes
// "document" or is cut, and the name ends in ".pdf".
QString safeFileName(const QString& proposed);

} // namespace tallimor
