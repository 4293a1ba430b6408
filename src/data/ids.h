#pragma once
#include <QString>

namespace tallimor {

// A fresh random (version 4) UUID in its 36-character form: the id of every row a
// repository inserts.
QString newId();

} // namespace tallimor
